#pragma once

class QWidget;

// Applies the looks that forms carry as dynamic properties (pixelSize, bold, underline, textColor,
// baseColor) and sizes plain labels to their text, as fixed-position labels are expected to do.
void applyFormStyle(QWidget *root);

// The program's look: the Japanese UI font at 15 pixels for every control that names no other.
void applyApplicationLook();

// Qt's own texts (standard dialogs and buttons) in the user's language, where Qt has a translation.
void applyApplicationLanguage();
