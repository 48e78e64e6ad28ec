/*
 * Declares the transfer form: its widgets are public members, while the source hySn, source
 * balance and candidate list stay private.
 */
#pragma once
// Moves stored value to another member's card ("会员转账"), whole or in part.
#include "ui/form.h"

class DataGrid;
class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TF_Hygl_Zz2 : public HvForm {
    Q_OBJECT
public:
    TF_Hygl_Zz2(const QString &hySn, QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void takeTarget();
    void btnSaveClick();

    QLabel *lbh, *lname, *lye, *lzje;     // source
    QLabel *lbh2, *lname2, *lye2, *lzje2; // target taken
    QLineEdit *tzrbh, *tje;
    QRadioButton *rbAll, *rbPart;
    QWidget *listPanel;
    DataGrid *grid;
    QPushButton *btnQuery, *btnSave, *btnExit;

private:
    QString m_hySn;
    // Source balance read in FormShow; the whole-amount choice copies it into tje.
    double m_stored = 0;
    // Candidate targets, parented to the form.
    Dataset *m_targets;
};
