#pragma once
// "查看日志": the operation log by time range and text, newest first; an
// operator with the right empties it.
#include "ui/form.h"

class DataGrid;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;

class TF_ViewLog : public HvForm {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnSearchClick();
    void btnClearClick();
    // A range item of the menu by its caption ("今天(&T)" ...): sets both dates and searches.
    void rangeClick(const QString &caption);

    QDateEdit *date1, *date2;
    QLineEdit *tkey;
    DataGrid *grid;
    QMenu *PopupMenu1;
    QPushButton *btnDate, *btnSearch, *btnClear, *btnExit;
};
