/*
 * Holds the fixed English and German texts of the viewing dialog, the signature drawing and the
 * comparison figures as namespace-scope constant tables. One accessor per kind hands out a table
 * by reference. The tables live for the whole program, so a caller may keep the reference.
 */
#include "view/view_texts.h"

namespace kv {
namespace {

// Designated initializers must follow the member order of ViewingDialogTexts. A member left out
// would stay an empty string.
const ViewingDialogTexts kEnglishDialog{
    .title = "Signature viewing",
    .next = "Next",
    .ok = "OK",
    .cancel = "Cancel",
    .replay = ">",
    .replayName = "Replay the writing",
    .version = "Version:",
    .timestamp = "Timestamp:",
    .padType = "Pad type:",
    .user = "User:",
    .pc = "PC:",
    .padId = "PadID:",
    .showGraph = "Show the biometry graph\nfor the signature",
    .captureReference = "Capture the reference signature\nfrom pad",
    .compareGraphs = "Compare the biometry graphs",
    .cannotDecrypt = "Can not be decrypted!\n\nNOT POSSIBLE TO DISPLAY!",
    .saveImage = "Save image...",
    .copyImage = "Copy image",
    .saveImageTitle = "Save the signature image",
    .imageFilter = "PNG image (*.png);;SVG drawing (*.svg)",
    .imageNotSaved = "The image could not be saved as %s.",
    .documentSignature = "Signature of the document",
    .referenceSignature = "Reference signature",
};

// Must set the same members as the English table. imageNotSaved keeps its single %s, which takes
// the path.
const ViewingDialogTexts kGermanDialog{
    .title = "Unterschriftsanzeige",
    .next = "Weiter",
    .ok = "OK",
    .cancel = "Abbrechen",
    .replay = ">",
    .replayName = "Schreibvorgang wiedergeben",
    .version = "Version:",
    .timestamp = "Zeitstempel:",
    .padType = "Pad-Typ:",
    .user = "Benutzer:",
    .pc = "PC:",
    .padId = "Pad-ID:",
    .showGraph = "Biometrie-Grafik der\nUnterschrift anzeigen",
    .captureReference = "Vergleichsunterschrift\nvom Pad erfassen",
    .compareGraphs = "Biometrie-Grafiken vergleichen",
    .cannotDecrypt = "Kann nicht entschlüsselt werden!\n\nANZEIGE NICHT MÖGLICH!",
    .saveImage = "Bild speichern...",
    .copyImage = "Bild kopieren",
    .saveImageTitle = "Unterschrift als Bild speichern",
    .imageFilter = "PNG-Bild (*.png);;SVG-Zeichnung (*.svg)",
    .imageNotSaved = "Das Bild konnte nicht als %s gespeichert werden.",
    .documentSignature = "Unterschrift des Dokuments",
    .referenceSignature = "Vergleichsunterschrift",
};

// The placeholders are filled in StatisticsLines. Each %d takes an int figure, duration's %s takes
// the Seconds text, and pressure takes the minimum then the maximum. A translation must keep the
// kind and order of every placeholder.
const DrawingTexts kEnglishDrawing{
    .noPoints = "No points to draw",
    .points = "Points: %d",
    .strokes = "Strokes: %d",
    .duration = "Duration: %s s",
    .pressure = "Pressure: %d to %d",
    .pressureBinary = "Pressure: pen down or up",
    .sampling = "Sampling interval: %d ms",
};

// Keeps the placeholders of the English drawing texts in the same kind and order.
const DrawingTexts kGermanDrawing{
    .noPoints = "Keine Punkte zum Zeichnen",
    .points = "Punkte: %d",
    .strokes = "Striche: %d",
    .duration = "Dauer: %s s",
    .pressure = "Druck: %d bis %d",
    .pressureBinary = "Druck: Stift auf oder ab",
    .sampling = "Abtastintervall: %d ms",
};

// seconds and velocity take an already formatted number as %s; the other labels carry no
// placeholder.
const ComparisonTexts kEnglishComparison{
    .heading = "Figures",
    .documentColumn = "Document",
    .referenceColumn = "Reference",
    .duration = "Duration:",
    .strokes = "Strokes:",
    .penDownTime = "Pen-down time:",
    .meanVelocity = "Mean velocity:",
    .maxVelocity = "Largest velocity:",
    .meanPressure = "Mean pressure:",
    .seconds = "%s s",
    .velocity = "%s units/ms",
    .noPressure = "pen down or up only",
};

const ComparisonTexts kGermanComparison{
    .heading = "Kennzahlen",
    .documentColumn = "Dokument",
    .referenceColumn = "Vergleich",
    .duration = "Dauer:",
    .strokes = "Striche:",
    .penDownTime = "Schreibzeit:",
    .meanVelocity = "Mittlere Geschwindigkeit:",
    .maxVelocity = "Höchste Geschwindigkeit:",
    .meanPressure = "Mittlerer Druck:",
    .seconds = "%s s",
    .velocity = "%s Einheiten/ms",
    .noPressure = "nur Stift auf oder ab",
};

}  // namespace

// Only Language::German selects the German table; every other value gets English.
const ViewingDialogTexts& ViewingTexts(Language language) {
  return language == Language::German ? kGermanDialog : kEnglishDialog;
}

// Same language rule as ViewingTexts.
const DrawingTexts& SignatureDrawingTexts(Language language) {
  return language == Language::German ? kGermanDrawing : kEnglishDrawing;
}

const ComparisonTexts& ComparisonFigureTexts(Language language) {
  return language == Language::German ? kGermanComparison : kEnglishComparison;
}

}  // namespace kv
