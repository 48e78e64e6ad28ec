#pragma once
// "商品单价信息导入": one price column of existing products from a workbook.
#include "masterdata/small_import_dialog.h"

class KeyedCombo;

class TF_Spxxgl_ImportDj : public SmallImportDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportDj(QWidget *parent = nullptr);
    void FormShow() override;
    void btnImportClick();
    KeyedCombo *comDj;
    QPushButton *btnImport;

protected:
    QString resultSql() const override;
};
