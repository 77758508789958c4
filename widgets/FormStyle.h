#pragma once

class QSize;
class QWidget;

// Applies the looks that forms carry as dynamic properties (pixelSize, bold, underline, textColor,
// baseColor) and sizes plain labels to their text, as fixed-position labels are expected to do.
void applyFormStyle(QWidget *root);

// The program's look: the Japanese UI font at 15 pixels for every control that names no other.
void applyApplicationLook();

// Qt's own texts (standard dialogs and buttons) in the user's language, where Qt has a translation.
void applyApplicationLanguage();

// A window at the size it was laid out for, smaller where the screen's free area is, and centred
// there: every control stays within reach on a small or scaled screen. A window cut short in height
// may ask for extra width (room for the vertical scroll bar it will then show).
void resizeWithinScreen(QWidget *window, const QSize &wanted, int extraWidthWhenCut = 0);
