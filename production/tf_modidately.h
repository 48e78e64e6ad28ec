#pragma once
// The header-edit dialog of a pending requisition, department return,
// production receipt or production return ("修改开单日期"): date (a new day
// gives the next number of that day; a future date is asked once, No puts
// the stored date and number back), warehouse, department, handler and
// note, saved through deptdocs::saveHeaderEdit.
#include "ui/form.h"

#include <QDate>
#include <optional>

class KeyedCombo;
class QDateEdit;
class QLabel;
class QLineEdit;

class TF_ModiDateLy : public HvForm {
    Q_OBJECT
public:
    // The document by its number (kind by its prefix).
    explicit TF_ModiDateLy(const QString &djh, QWidget *parent = nullptr);
    void FormActivate() override;
    void dateCgChange(const QDate &d);
    void btnSaveClick();
    // The number the document carries after a save, nothing when left.
    const std::optional<QString> &saved() const { return m_saved; }

    QLabel *gldjh;
    QDateEdit *dateCg;
    KeyedCombo *comCk2, *comDept, *comUser;
    QLineEdit *tnote;
    QPushButton *btnSave, *btnExit;

private:
    QString m_djh;
    QDate m_stored;
    bool m_filling = false;
    std::optional<QString> m_saved;
};
