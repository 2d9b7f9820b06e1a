.pragma library

// The lighting effects the user can choose, in the selector's order. The names are the
// lighting model's effect names, written to it as they are.
const effects = [
    { name: "Rainbow", picture: "qrc:/asset/ActiveRgbEffect/Rainbow.png" },
    { name: "Color Cycle", picture: "qrc:/asset/ActiveRgbEffect/ColorCycle.png" },
    { name: "Static", picture: "qrc:/asset/ActiveRgbEffect/Static.png" },
    { name: "Breathing", picture: "qrc:/asset/ActiveRgbEffect/Breathing.png" },
    { name: "Starry Night", picture: "qrc:/asset/ActiveRgbEffect/StarryNight.png" },
    { name: "Strobing", picture: "qrc:/asset/ActiveRgbEffect/Strobing.png" }
]

// The picture of an effect; an unknown or empty name (an effect code the model does not
// know) shows the picture of "Static".
function pictureOf(name) {
    for (let i = 0; i < effects.length; ++i) {
        if (effects[i].name === name)
            return effects[i].picture
    }
    return effects[2].picture
}
