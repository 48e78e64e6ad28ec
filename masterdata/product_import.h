#pragma once
// Importing products from the first sheet of a workbook whose headers are
// mapped onto product fields (the vocabulary of jxc_import), on the sheet
// import. The mapping and the list are shared tables: every row this program
// writes there carries the run's tag in a_name, and only rows of that tag are
// read and emptied, so two workstations importing at the same time keep
// their own lists.
#include "masterdata/sheet_import.h"

inline const QString kNoImportRows = kImportEmptyList;

// The class chosen in the wizard; an empty code means each row names its
// class in its "商品类别" column.
struct ImportClass {
    QString gcSn;
    QString gcCid;
    QString name;
};

class ProductImport : public SheetImport {
public:
    QString table() const override { return QStringLiteral("jxc_goods"); }

    ImportClass cls;
    bool uniqueBarcode = false; // "条码不能重复"

    // The run with its failures said: a stop, a class deleted meanwhile or a
    // database error undo every row and come back as `error` (nothing was
    // imported). The product list is refreshed when open.
    ImportCounts runWhole(QString *error);

    // Automatic codes, and the class chosen in the wizard, stand for the sheet's.
    bool suppliedByChoice(const QString &field) const override
    {
        return (autoNumber && field == QLatin1String("g_sn")) || (!cls.gcSn.isEmpty() && field == QLatin1String("gc_name"));
    }

    QString autoNumberField() const override { return QStringLiteral("g_sn"); }

protected:
    QString nameField() const override { return QStringLiteral("g_name"); }
    QString listText(int row, const QString &name, const QString &stored) const override;
    void beginRun(Connection &c) override;
    ImportRowOutcome importRow(Connection &c, int row) override;
    QString recordNoun() const override { return QStringLiteral("商品"); }

private:
    QString autoCode(const QString &cid);
    QString m_running;                 // the run's automatic code of the chosen class
    QHash<QString, QString> m_nextOf;  // a class's next automatic code, kept once drawn
    QString m_supplier, m_expiry;
    // With "商品名称不允许重复": the names given, read once at the run's start
    // and kept up with its rows (no index serves a test per row).
    QSet<QString> m_names;
};
