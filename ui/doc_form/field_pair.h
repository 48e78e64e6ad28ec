#pragma once
// A header field with its button beside it on an entry tab (the partner box
// and its picker, the handler and the staff picker, the note and its
// phrases): no margins, the field taking the width; no button with nullptr.
class QHBoxLayout;
class QWidget;

QHBoxLayout *fieldPair(QWidget *field, QWidget *button);
