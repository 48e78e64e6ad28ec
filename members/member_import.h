#pragma once
// Importing members from a workbook: the sheet import of jxc_hyxx, with the
// level and offer scheme chosen in the wizard, automatic card numbers or the
// sheet's own, and the check of names already stored.
#include "masterdata/sheet_import.h"

namespace members {

inline const QString kImportNeedsCard = QStringLiteral("请选择会员卡号对应的字段，或选择自动编号！");

class MemberImport : public SheetImport {
public:
    QString table() const override { return QStringLiteral("jxc_hyxx"); }
    // The level and offer scheme every imported member gets.
    QString hlSn, hhSn;
    // Called about every 50 ms while the sheet's passwords are hashed (before
    // the run writes anything) with the passwords done and their number;
    // returning false stops the import (ImportRefusal, nothing written).
    std::function<bool(int done, int total)> hashProgress;

    // Drawn card numbers stand for the sheet's.
    bool suppliedByChoice(const QString &field) const override { return autoNumber && field == QLatin1String("hy_bh"); }
    QString autoNumberField() const override { return QStringLiteral("hy_bh"); }

protected:
    QString nameField() const override { return QStringLiteral("hy_name"); }
    QString mappingRefusal() const override;
    QString listText(int row, const QString &name, const QString &stored) const override;
    void prepareRun(const QList<int> &rows) override;
    void beginRun(Connection &c) override;
    ImportRowOutcome importRow(Connection &c, int row) override;
    QString recordNoun() const override { return QStringLiteral("会员"); }

private:
    QString m_sn;               // the next hy_sn of the run
    qlonglong m_number = 0;     // the next automatic card number of the run
    QHash<int, QString> m_passwords; // sheet row -> stored value of its password
};

} // namespace members
