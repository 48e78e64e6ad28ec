#pragma once
// "商品库位信息导入": the storage location of existing products from a workbook.
#include "masterdata/small_import_dialog.h"

class TF_Spxxgl_ImportKw : public SmallImportDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportKw(QWidget *parent = nullptr);
    void btnImportClick();
    QPushButton *btnImport;

protected:
    QString resultSql() const override;
};
