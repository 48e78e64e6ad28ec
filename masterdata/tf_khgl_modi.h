/*
 * The code given at construction picks the record. FormActivate fills the private values and
 * btnOKClick reuses them.
 */
#pragma once
// "修改客户": changes the customer of the given code.
#include "masterdata/customer_dialog.h"

class TF_Khgl_Modi : public CustomerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(const QString &code, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

protected:
    bool levelLocked() const override { return m_ktSn == QLatin1String("1000"); }

private:
    QString m_code, m_ktSn, m_loadedAmount, m_seen;
    // Stays -1 until FormActivate loads the row.
    qlonglong m_id = -1;
    bool m_openingEditable = false;
};
