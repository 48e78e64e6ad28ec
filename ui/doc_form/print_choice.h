#pragma once
// The printer question of a document print ("打印"): printer and copies,
// asked before a document is printed without preview. Our own small dialog
// (object name F_PrintChoice), so it runs through the modal runner and is
// scripted in tests like any other dialog.
#include "ui/form.h"

#include <optional>

class QComboBox;
class QSpinBox;

struct PrintChoice {
    QString printer; // "" the default printer
    int copies = 1;
};

class TF_PrintChoice : public HvForm {
    Q_OBJECT
public:
    explicit TF_PrintChoice(QWidget *parent = nullptr);
    // The printer and copies confirmed, nothing when cancelled.
    static std::optional<PrintChoice> ask(QWidget *parent);

    QComboBox *comPrinter;
    QSpinBox *tcopies;
    QPushButton *btnOK, *btnCancel;
};

// Prints a prepared document to the choice; a printer that cannot be
// reached is shown and the caller goes on.
class Report;
void printWithChoice(Report &rep, const PrintChoice &choice);
