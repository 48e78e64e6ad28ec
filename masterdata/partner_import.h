#pragma once
// The Excel import of customers and suppliers: the sheet import of their
// records (the opening voucher of an amount, levels, types and regions).
#include "masterdata/partners.h"
#include "masterdata/sheet_import.h"

#include <QSet>

inline const QString kImportAmountNotNumber = QStringLiteral("导入失败,期初金额必须是数字!");

class PartnerImport : public SheetImport {
public:
    explicit PartnerImport(PartnerKind kind);
    PartnerKind kind() const { return m_kind; }
    QString table() const override { return partnerSide(m_kind).table; }

    // The customer wizard's unticked mapping rows still feed their field.
    bool untickedMappingCounts() const override { return m_kind == PartnerKind::Customer; }

protected:
    QString nameField() const override;
    QString recordNoun() const override;
    void beginRun(Connection &c) override;
    ImportRowOutcome importRow(Connection &c, int row) override;

private:
    PartnerKind m_kind;
    // The run's state, read once under its write lock.
    QString m_code, m_number, m_defaultLevel;
    QSet<QString> m_taken, m_withRows;
};
