#pragma once

class QGroupBox;

// The chosen item of a radio group (radio buttons directly inside a group box), counted in caption
// order; -1 when none is chosen.
int chosenItem(const QGroupBox *group);
