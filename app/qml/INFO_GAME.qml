// The banner for check and the end of a game, and the review question with its answers.
import QtQuick

Rectangle {
    width: 440
    height: 110
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 10
    color: "#e0f4ebdd"
    border.color: "#5a3a22"
    border.width: 3
    PanelText {
        objectName: "infoText"
        x: 16
        y: 8
        width: 372
        height: 44
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        font.bold: true
        // The longest texts (a refused paste gives its reason) wrap and shrink to keep clear of
        // the close button and of the buttons below.
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 11
    }
    BannerButton {
        objectName: "_close"
        x: 396
        y: 8
        width: 36
        height: 36
        radius: 18
        caption: "\u2715"
    }
    BannerButton {
        objectName: "_like"
        x: 100
        y: 58
        caption: "Yes"
    }
    BannerButton {
        objectName: "_dislike"
        x: 230
        y: 58
        caption: "No"
    }
    BannerButton {
        objectName: "_okBTN"
        x: 165
        y: 58
        caption: "OK"
    }
}
