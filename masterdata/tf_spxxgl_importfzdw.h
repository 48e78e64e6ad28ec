#pragma once
// "商品辅助单位数据导入": auxiliary units of existing products from a workbook.
#include "masterdata/small_import_dialog.h"

class TF_Spxxgl_ImportFzdw : public SmallImportDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportFzdw(QWidget *parent = nullptr);
    void btnOpenClick();
    void btnImportClick();
    QPushButton *btnOpen, *btnImport;

protected:
    QString resultSql() const override;
};
