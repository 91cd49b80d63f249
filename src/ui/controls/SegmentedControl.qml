pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tonikey

// A row of choices acting as one radio group. `options` holds {value, label} entries; a click
// reports the option's value through change() and leaves the keyboard focus.
RoundedBox {
    id: root
    property var value
    property var options: []
    signal change(var value)

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 40
    radius: Theme.smallRadius
    color: Theme.panel
    border.color: Theme.line
    Accessible.role: Accessible.Grouping

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 4
        spacing: 2
        Repeater {
            model: root.options
            delegate: T.AbstractButton {
                id: option
                required property var modelData
                readonly property bool selected: modelData.value === root.value

                height: row.height
                implicitWidth: label.implicitWidth + 28
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: {
                    FocusRelease.release(option);
                    root.change(modelData.value);
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                background: RoundedBox {
                    radius: Theme.smallRadius - 3
                    color: option.selected ? Theme.panel2 : option.hovered ? Theme.panel : "transparent"
                    border.width: option.selected || option.visualFocus ? 1 : 0
                    border.color: option.visualFocus ? Theme.amber : Theme.line2
                    Behavior on color {
                        ColorAnimation { duration: Theme.fast }
                    }
                }
                contentItem: ThemedText {
                    id: label
                    text: option.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.weight: option.selected ? Font.DemiBold : Font.Medium
                    color: option.selected ? Theme.text : Theme.muted
                }
            }
        }
    }
}
