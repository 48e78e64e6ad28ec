#pragma once
// Importing records from the first sheet of a workbook whose column captions
// are mapped onto the record's fields by the vocabulary of jxc_import. The
// mapping (jxc_importchk) and the list of offered rows (jxc_importdata) are
// kept under the import's owner (a_name: a tag of the program run, so two
// workstations of one operator importing at the same time keep their own
// lists). Each list row remembers the sheet row it came from, so its
// tick and its status belong to that row whatever rows without a name stand
// between. The run is one transaction and each row a savepoint in it: a row
// is written whole or, refused, not at all.
//
// A record kind (customers, suppliers, members, products) derives from
// SheetImport and says what a listed row shows and how one ticked row is
// checked and written.
#include "base/sql_conn.h"

#include <QHash>
#include <QString>
#include <functional>
#include <stdexcept>

inline const QString kImportEmptyList = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kImportSucceeded = QStringLiteral("导入成功");
// A sheet whose records were imported is not imported again until a sheet is opened anew.
inline const QString kImportAlreadyDone = QStringLiteral("表格中的记录已经导入，不能重复导入！");
// While a run goes, its sheet, mapping and list stay as they are.
inline const QString kImportRunning = QStringLiteral("正在导入，请等导入完成或停止导入！");
// What the list shows for a number not there yet: one the import draws
// (automatic numbering, an empty number cell) is shown once it is stored.
inline const QString kImportNoNumber = QStringLiteral("------");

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
    // Of the imported, the rows imported with a remark: the defaults they
    // took for what the sheet left empty, said in their status.
    int defaulted = 0;
    // The captions of the record's fields no column of the sheet fed, in the
    // vocabulary's order: every imported record went without them.
    QStringList unsupplied;
    // The rows the sheet's reading left out (its footer), as sheetRowText names them.
    QStringList skipped;
};
// "导入完毕\r\n\r\n共<n>条记录\r\n\r\n成功导入<n>条\r\n\r\n失败<n>条\r\n\r\n取消导入<n>条",
// then "\r\n\r\n其中<n>条使用了默认值，详见“导入状态”" when rows took
// defaults, "\r\n\r\n表格中没有以下字段：<caption>、<caption>" when the sheet
// left fields out, and "\r\n\r\n未导入的表尾合计行：第<n>行（…）" naming a
// footer row the reading left out.
QString importSummary(const ImportCounts &c);

// The status of a row left unticked at the import.
inline const QString kImportCancelled = QStringLiteral("取消导入");

// The picture of a list row (id_image): what became of the row. The list's
// 状态 column shows it in words (importMarkWords).
enum ImportMark : int {
    MarkListed = 1,    // offered, not imported yet
    MarkImported = 2,  // imported
    MarkRefused = 3,   // refused, nothing written
    MarkCancelled = 4, // left unticked at the import
    MarkDefaulted = 5, // imported with a remark: the defaults it took
};
// The pictures as the list keeps them ("1" ...) and their words, in one order.
const QStringList &importMarkKeys();
const QStringList &importMarkWords();

// The outcome of one ticked row: its status text and picture and, imported,
// the number the record was stored under ("" for a kind whose list shows none).
struct ImportRowOutcome {
    QString status;
    int image = MarkRefused;
    QString number;
    bool imported() const { return image == MarkImported || image == MarkDefaulted; }
    static ImportRowOutcome refused(const QString &s) { return {s, MarkRefused, {}}; }
    static ImportRowOutcome done(const QString &remark = {}, const QString &number = {})
    {
        return remark.isEmpty() ? ImportRowOutcome{kImportSucceeded, MarkImported, number}
                                : ImportRowOutcome{remark, MarkDefaulted, number};
    }
};

// The tag of this program run (unique per run, at most 32 characters).
QString importRunTag();

class SheetImport {
public:
    virtual ~SheetImport() = default;
    // The record's table, also the vocabulary's i_tablename.
    virtual QString table() const = 0;

    // Options the wizard's ticks set; a kind reads those it offers.
    bool autoNumber = false;  // "自动编号"
    bool uniqueNames = false; // "…名称不允许重复"
    // Called before the first row and after each row with the rows done and
    // the rows listed; returning false stops the run and undoes every row
    // (ImportRefusal with stoppedMessage()).
    std::function<bool(int done, int total)> progress;

    // Gives up the sheet read before (its mapping, list and rows), then
    // reads the first sheet (kept for the later steps) and fills the
    // operator's mapping anew from its column captions: a caption of the
    // vocabulary maps to its field, ticked, and so does the caption the
    // program's own list of the records shows over the field (a list
    // exported and imported back maps whole). A column without a caption is
    // left out when it is empty; one holding values refuses the sheet
    // ("导入文件第2列没有标题…"): a report's bands, merged captions.
    // Returns the number of columns mapped. Throws ImportRefusal, the earlier
    // sheet given up all the same.
    int openWorkbook(const QString &path);
    // Offers each row of the sheet read by openWorkbook whose name cell is
    // not empty, with the tick given; a row holding a cell that cannot be
    // stored is listed by its row number and what can be shown of it
    // ("第5行：…"). A number the import draws (automatic numbering, an empty
    // number cell) is not shown before it is stored (kImportNoNumber); with
    // automatic numbering, a row whose number cell is filled says in its
    // status that the number is replaced ("会员卡号“880001”将由自动编号代替!").
    // Returns the number of rows offered.
    // Throws ImportRefusal (also the kind's refusal of the mapping).
    int fillList(bool ticked);
    // Imports the ticked rows, each from the sheet row it was offered from,
    // in one transaction, and writes each row's status (an unticked row's
    // kImportCancelled); an imported row's list text then shows the number
    // it was stored under. Throws ImportRefusal
    // for an empty list and for a sheet imported already (kImportAlreadyDone);
    // a database error writes nothing and passes on.
    ImportCounts run();
    // Whether a run wrote records of the sheet read last: it is not imported
    // again until a sheet is opened anew (openWorkbook).
    bool sheetImported() const { return m_imported; }
    // Whether run() is under way (its progress lets the window paint). Until
    // it ends, openWorkbook, fillList, tickAll, forgetSheet, clearRows and
    // run refuse with kImportRunning: the run keeps the sheet it started on.
    bool running() const { return m_running; }
    // Removes the owner's mapping and list rows.
    void clearRows() const;
    // Gives up the sheet read: its rows, mapping and list.
    void forgetSheet();
    // Ticks (or unticks) every row of the owner's list.
    void tickAll(bool ticked) const;
    // The a_name of the mapping and list rows: the run's tag by default.
    virtual QString owner() const;

    // Whether an unticked mapping row still feeds its field.
    virtual bool untickedMappingCounts() const { return false; }
    // Whether the field takes its value from the wizard's choices rather than
    // the sheet (an automatic number, the class chosen): never unsupplied.
    virtual bool suppliedByChoice(const QString &) const { return false; }
    // The field automatic numbering fills in place of the sheet's own
    // numbers ("" when the kind has none).
    virtual QString autoNumberField() const { return {}; }

protected:
    // The field holding the record's name: rows without one are not offered.
    virtual QString nameField() const = 0;
    // The refusal of the mapping before the list is built, or "".
    virtual QString mappingRefusal() const { return {}; }
    // What the list shows of sheet row `row` with that name; `stored`: the
    // number the row was stored under, "" before the import.
    virtual QString listText(int row, const QString &name, const QString &stored) const
    {
        Q_UNUSED(row);
        Q_UNUSED(stored);
        return name.left(128);
    }
    // Called with the ticked sheet rows before the run's transaction starts
    // (slow work that needs no database, done without the write lock).
    virtual void prepareRun(const QList<int> &) {}
    // Called once under the run's transaction, before the first row.
    virtual void beginRun(Connection &) {}
    // Checks and writes one ticked sheet row (under a savepoint of its own,
    // undone when the row is refused).
    virtual ImportRowOutcome importRow(Connection &c, int row) = 0;
    // The records in the words of the messages ("商品", "客户" ...).
    virtual QString recordNoun() const = 0;
    // A stop writes nothing, and says so.
    QString stoppedMessage() const { return QStringLiteral("导入已中止，没有导入任何%1！").arg(recordNoun()); }

    // The Workbook::cellRefusal of a cell feeding a field ("" none): the row
    // is refused ("导入失败,公式没有计算结果!") before the kind sees it.
    QString badCell(int row) const;
    // The cell of a sheet row feeding the field ("" when no column feeds it;
    // for a cell that cannot be stored what can be shown of it).
    QString cell(int row, const QString &field) const;
    bool mapped(const QString &field) const { return m_colOf.contains(field); }
    const ResultSet &sheet() const { return m_rows; }

private:
    void loadMapping();
    QStringList unsuppliedFields() const;
    void refuseWhileRunning() const;
    ResultSet m_rows;                 // the sheet read by openWorkbook
    QHash<QString, int> m_colOf;      // field -> sheet column
    QHash<qlonglong, int> m_sheetRow; // list row id -> sheet row
    QStringList m_skipped;            // the rows the reading left out
    bool m_imported = false;          // a run wrote records of m_rows
    bool m_running = false;           // run() is under way
};
