#pragma once
// "系统设置": the company header and the parameters of the account set, the
// point-of-sale devices and the daily e-mail; the restore of the defaults.
#include "books/sys_params.h"
#include "ui/form.h"

#include <QHash>

class QGroupBox;
class QPushButton;
class QTabWidget;
class QToolButton;

class TF_Xtcs : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget *parent = nullptr);
    void FormActivate() override;
    // Checks and saves; false when a check refused, or when another
    // workstation saved parameters since they were shown (the form closes,
    // to be opened again on what is stored).
    bool saveValue();
    void btnOKClick();
    void btnDefaultClick();
    // The values the controls show, by column.
    ParamValues shownValues() const;
    QWidget *control(const QString &column) const { return m_controls.value(column); }

    QTabWidget *pages;
    QGroupBox *grpEmail;
    QToolButton *btnSmtp;
    QPushButton *btnOK, *btnExit, *btnDefault;

private:
    void showValues(const ParamValues &v);
    void emailTypeChanged();
    QHash<QString, QWidget *> m_controls;
    QString m_seen; // the stamp of the stored parameters the form shows
    bool m_loading = false;
    class QHBoxLayout *m_smtpRow = nullptr;
};
