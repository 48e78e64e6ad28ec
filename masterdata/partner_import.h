#pragma once
// The Excel import of customers and suppliers without its window: the
// column mapping (jxc_importchk) and the list of offered rows
// (jxc_importdata), both kept per operator (a_name), and the import itself.
#include "masterdata/partners.h"

#include <QHash>
#include <QString>
#include <stdexcept>

inline const QString kImportEmptyList = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kImportAmountNotNumber = QStringLiteral("导入失败,期初金额必须是数字!");
inline const QString kImportSucceeded = QStringLiteral("导入成功");

// A refusal in the system's words (the workbook cannot be read, nothing to import).
class ImportRefusal : public std::runtime_error {
public:
    explicit ImportRefusal(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct ImportCounts {
    int total = 0, imported = 0, failed = 0, cancelled = 0;
};
// "导入完毕\r\n\r\n共<n>条记录\r\n\r\n成功导入<n>条\r\n\r\n失败<n>条\r\n\r\n取消导入<n>条"
QString importSummary(const ImportCounts &c);

class PartnerImport {
public:
    explicit PartnerImport(PartnerKind kind);
    PartnerKind kind() const { return m_kind; }
    QString table() const { return partnerSide(m_kind).table; }

    // Reads the first sheet's column captions and fills the operator's
    // mapping anew: a caption of the vocabulary maps to its field, ticked.
    // Returns the number of columns. Throws ImportRefusal.
    int openWorkbook(const QString &path);
    // Reads the sheet and offers each row whose name cell is not empty, with
    // the tick given. Returns the number of rows offered. Throws ImportRefusal.
    int fillList(bool ticked);
    // Imports the ticked rows, each from the sheet row it was offered from,
    // in one transaction, and writes each row's status. Throws ImportRefusal
    // for an empty list; a database error writes nothing and passes on.
    ImportCounts run();
    // Removes the operator's mapping and list rows.
    static void clearOperatorRows();

private:
    PartnerKind m_kind;
    QString m_path;
    ResultSet m_rows;                 // the sheet read by fillList
    QHash<qlonglong, int> m_sheetRow; // list row id -> sheet row
};
