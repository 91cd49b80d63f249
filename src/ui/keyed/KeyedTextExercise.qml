import QtQuick
import Tonikey

// A target text to key with the paddle, graded character by character, with a model of its own.
// Every transmission exercise uses it; `size` "xl" is the larger type of the trail and personal
// stages.
KeyedTextExerciseView {
    id: root
    property alias text: own.text
    // One completed attempt: whether it was right, what was sent and what was expected.
    signal result(bool ok, var sent, var expected)

    exercise: own

    KeyedTextExerciseModel {
        id: own
        onResult: (ok, sent, expected) => root.result(ok, sent, expected)
    }
}
