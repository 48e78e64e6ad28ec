#pragma once
// The date dialog of the stock documents' pending lists ("修改开单日期"):
// the number, date and note of a saved pending document in, the number the
// new date calls for, the date and the note out. It writes nothing; the
// opener re-dates through redateSavedDoc (books/doc_refit.h).
#include "ui/form.h"

#include <QDate>
#include <optional>

class QDateEdit;
class QLabel;
class QTextEdit;

struct ModiDateArgs {
    QString djh;  // the document's number
    QDate date;   // its date
    QString note; // its note
};

struct ModiDateResult {
    QString djh;  // the number proposed for the date (the opening one when unchanged)
    QDate date;
    QString note; // trimmed, sqlSafeName, at most 200 characters
};

class TF_ModiDate : public HvForm {
    Q_OBJECT
public:
    TF_ModiDate(const ModiDateArgs &args, QWidget *parent = nullptr);
    // Shown modally; nothing when left with "退出(Esc)".
    static std::optional<ModiDateResult> ask(QWidget *parent, const ModiDateArgs &args);
    // "更改日期" of a pending list: the pending document `djh` (its kind by
    // the prefix) re-dated through the dialog and redateSavedDoc (a date
    // with time keeps the form "yyyy-MM-dd HH:mm", the clock's time); the
    // number it carries afterwards, nothing when left or refused (shown).
    static std::optional<QString> redate(QWidget *parent, const QString &djh);

    void FormActivate() override;
    void dateCgChange(const QDate &d);
    ModiDateResult result() const;

    QLabel *gldjh;
    QDateEdit *dateCg;
    QTextEdit *tnote;
    QPushButton *btnSave, *btnExit;

private:
    ModiDateArgs m_open;
};
