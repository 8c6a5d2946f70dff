// The loading indicator: a turning ring of dots.
import QtQuick

Item {
    id: root
    width: 120
    height: 120
    property real pivotX: 0.5
    property real pivotY: 0.5
    Item {
        id: ring
        anchors.fill: parent
        Repeater {
            model: 10
            Rectangle {
                required property int index
                width: 12
                height: 12
                radius: 6
                color: "#f6ead2"
                opacity: 0.2 + 0.8 * index / 9
                x: root.width / 2 - 6 + Math.cos(index * Math.PI / 5) * 44
                y: root.height / 2 - 6 + Math.sin(index * Math.PI / 5) * 44
            }
        }
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1200
            loops: Animation.Infinite
        }
    }
}
