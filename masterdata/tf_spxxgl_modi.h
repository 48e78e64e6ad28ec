#pragma once
#include "masterdata/product_editor.h"

#include <QDate>

class QCheckBox;

// "修改商品": the product of that id.
class TF_Spxxgl_Modi : public ProductEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(qlonglong id, QWidget *parent = nullptr);
    void FormShow() override;
    void btnSaveClick();

    QCheckBox *chkSameTc;

protected:
    QString dwMode(bool modify) const override;
    QString productCode() const override { return m_code; }

private:
    qlonglong m_id;
    QString m_code;
    QString m_seen; // productStamp when shown
    bool m_keepExpiry = false; // the stored expiry is no date: kept unless another date is picked
    QString m_keptExpiry;
    QDate m_shownExpiry;
};
