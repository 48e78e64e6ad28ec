#pragma once
// The imports that update existing products from fixed templates:
// "商品辅助单位数据导入" (TF_Spxxgl_ImportFzdw), "商品单价信息导入"
// (TF_Spxxgl_ImportDj) and "商品库位信息导入" (TF_Spxxgl_ImportKw).
#include "masterdata/small_imports.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QComboBox;
class QPushButton;
class QStackedWidget;

// The two pages and the result grid the three dialogs share.
class SmallImportDialog : public HvForm {
    Q_OBJECT
public:
    int page() const;
    SmallImportCounts counts() const { return m_counts; }

    QStackedWidget *pages;
    DataGrid *grid;
    QPushButton *btnNext, *btnPrior;

    // Shows the second page with the operator's result lines.
    void showResults();

protected:
    SmallImportDialog(const QString &objectName, const QString &caption, const QString &note, QWidget *parent);
    void FormClose() override;
    // Asks for the workbook; empty when cancelled.
    QString askFile();
    virtual QString resultSql() const = 0;
    QWidget *page1, *page2;
    SmallImportCounts m_counts;
};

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

class TF_Spxxgl_ImportKw : public SmallImportDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_ImportKw(QWidget *parent = nullptr);
    void btnImportClick();
    QPushButton *btnImport;

protected:
    QString resultSql() const override;
};
