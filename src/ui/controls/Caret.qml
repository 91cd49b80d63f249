import QtQuick
import Tonikey

// The text cursor of a field (its cursorDelegate). The stock cursor blinks for as long as the
// field has the focus, two frames a second for ever; this one blinks while the learner types or
// moves it and rests lit a few seconds after the last change, as desktop carets do.
Rectangle {
    id: caret
    property bool shown: false
    property string text
    property int position

    width: 1
    color: Theme.text
    visible: shown
    opacity: blinker.lit ? 1 : 0

    onTextChanged: blinker.restart()
    onPositionChanged: blinker.restart()
    onShownChanged: blinker.restart()

    Blinker {
        id: blinker
        running: caret.shown && caret.Window.active
        interval: 500
        blinks: 5
    }
}
