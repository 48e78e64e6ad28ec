#include "masterdata/sheet_import.h"
#include "base/workbook/cell_marks.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_import.h"
#include "books/login_state.h"
#include "masterdata/workbook_sheet.h"
#include "base/workbook/workbook.h"

#include <QScopeGuard>
#include <QUuid>

namespace {
// The captions the program's own lists show over a field where the
// vocabulary names it otherwise.
const struct {
    const char *table, *caption, *field;
} kListHeadings[] = {
    {"jxc_khxx", "我方应收金额", "kh_lwje"},
    {"jxc_ghsxx", "我方应付金额", "ghs_lwje"},
    {"jxc_ghsxx", "药品经营许可证", "ghs_ypjyxkz"},
    {"jxc_hyxx", "会员编号", "hy_bh"},
    {"jxc_hyxx", "会员生日", "hy_sr"},
    {"jxc_hyxx", "手机", "hy_mobile"},
    {"jxc_hyxx", "电话", "hy_tele"},
    {"jxc_hyxx", "地址", "hy_address"},
};

// The caption the vocabulary of the table gives the field.
QString fieldCaption(const QString &table, const QString &field)
{
    return queryScalar(QStringLiteral("select i_fieldname from jxc_import where i_tablename=? and i_fieldid=? order by id limit 1"),
                       {table, field});
}

QString listHeadingField(const QString &caption, const QString &table)
{
    for (const auto &h : kListHeadings)
        if (table == QLatin1String(h.table) && caption == QString::fromUtf8(h.caption)) return QLatin1String(h.field);
    return {};
}

ResultSet readSheet(const QString &path, bool captionsOnly, QStringList *skipped)
{
    QString why;
    std::optional<ResultSet> rs = readFirstSheet(path, captionsOnly, &why, skipped);
    if (!rs) throw ImportRefusal(why);
    return std::move(*rs);
}
} // namespace

QString importSummary(const ImportCounts &c)
{
    QString text = QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
                       .arg(c.total)
                       .arg(c.imported)
                       .arg(c.failed)
                       .arg(c.cancelled);
    if (c.defaulted) text += QStringLiteral("\r\n\r\n其中%1条使用了默认值，详见“导入状态”").arg(c.defaulted);
    if (!c.unsupplied.isEmpty()) text += QStringLiteral("\r\n\r\n表格中没有以下字段：") + c.unsupplied.join(QStringLiteral("、"));
    return text + skippedRowsText(c.skipped);
}

namespace {
const struct {
    ImportMark mark;
    const char *word;
} kImportMarks[] = {
    {MarkListed, "待导入"},      {MarkImported, "导入成功"},       {MarkRefused, "导入失败"},
    {MarkCancelled, "取消导入"}, {MarkDefaulted, "使用了默认值"},
};
} // namespace

const QStringList &importMarkKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const auto &m : kImportMarks) k << QString::number(m.mark);
        return k;
    }();
    return keys;
}

const QStringList &importMarkWords()
{
    static const QStringList words = [] {
        QStringList w;
        for (const auto &m : kImportMarks) w << QString::fromUtf8(m.word);
        return w;
    }();
    return words;
}

QString importRunTag()
{
    static const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    return tag;
}

QString SheetImport::owner() const { return importRunTag(); }

void SheetImport::refuseWhileRunning() const
{
    if (m_running) throw ImportRefusal(kImportRunning);
}

void SheetImport::clearRows() const
{
    refuseWhileRunning();
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importchk where a_name=?"), {owner()});
    c.exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {owner()});
    tx.commit();
}

void SheetImport::tickAll(bool ticked) const
{
    refuseWhileRunning();
    db().exec(QStringLiteral("update jxc_importdata set id_sele=? where a_name=?"), {ticked ? 1 : 0, owner()});
}

void SheetImport::forgetSheet()
{
    clearRows();
    m_rows = ResultSet();
    m_sheetRow.clear();
    m_colOf.clear();
    m_skipped.clear();
    m_imported = false;
}

int SheetImport::openWorkbook(const QString &path)
{
    // Opening a sheet gives up the one read before, also when this one is
    // refused: the later steps never go on with the earlier sheet.
    refuseWhileRunning();
    forgetSheet();
    // The sheet is read once, here: the later steps (and going back and
    // forth between them) work on these rows.
    QStringList skipped;
    ResultSet head = readSheet(path, false, &skipped);
    QStringList captions;
    for (int col = 0; col < head.colCount(); ++col) {
        const QString caption = head.columns.at(col);
        if (!caption.trimmed().isEmpty()) {
            captions << caption;
            continue;
        }
        for (int r = 0; r < head.rowCount(); ++r)
            if (!head.value(r, col).isNull() && !Workbook::shownText(head.value(r, col)).trimmed().isEmpty())
                throw ImportRefusal(docimport::notTemplateRefusal(docimport::untitledColumnText(col)));
    }
    Connection &c = db();
    Transaction tx(c);
    for (const QString &caption : captions) {
        QString field = importFieldId(caption, table());
        if (field.isEmpty()) field = listHeadingField(caption, table());
        c.exec(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) values (?,?,?,0,?)"),
               {field, caption, field.isEmpty() ? 0 : 1, owner()});
    }
    tx.commit();
    m_rows = std::move(head);
    m_skipped = skipped;
    return int(captions.size());
}

// Field -> sheet column; the first mapping row of a field wins.
void SheetImport::loadMapping()
{
    m_colOf.clear();
    const ResultSet map = openSelect(QStringLiteral("select i_fieldid,i_excelfield,i_sele from jxc_importchk where a_name=? order by id"),
                                     {owner()});
    for (int r = 0; r < map.rowCount(); ++r) {
        if (!untickedMappingCounts() && map.text(r, 2) != QLatin1String("True")) continue;
        const QString field = map.text(r, 0);
        const int col = m_rows.col(map.text(r, 1));
        if (!field.isEmpty() && col >= 0 && !m_colOf.contains(field)) m_colOf.insert(field, col);
    }
}

QStringList SheetImport::unsuppliedFields() const
{
    const ResultSet vocabulary =
        openSelect(QStringLiteral("select i_fieldid,i_fieldname from jxc_import where i_tablename=? order by id"), {table()});
    QStringList captions, fields;
    for (int r = 0; r < vocabulary.rowCount(); ++r) {
        const QString field = vocabulary.text(r, 0);
        if (field.isEmpty() || mapped(field) || suppliedByChoice(field) || fields.contains(field)) continue;
        fields << field;
        captions << vocabulary.text(r, 1);
    }
    return captions;
}

QString SheetImport::badCell(int row) const
{
    for (const int col : m_colOf)
        if (const QString why = Workbook::cellRefusal(m_rows.value(row, col)); !why.isEmpty()) return why;
    return {};
}

QString SheetImport::cell(int row, const QString &field) const
{
    const int col = m_colOf.value(field, -1);
    return col >= 0 ? Workbook::shownText(m_rows.value(row, col)) : QString();
}

int SheetImport::fillList(bool ticked)
{
    refuseWhileRunning();
    m_sheetRow.clear();
    loadMapping();
    const QString nameF = nameField();
    // Another list's export maps nothing onto the name: no row could be
    // offered, and the sheet is what is wrong.
    if (!mapped(nameF)) {
        throw ImportRefusal(
            docimport::notTemplateRefusal(QStringLiteral("导入文件中没有与“%1”对应的列").arg(fieldCaption(table(), nameF))));
    }
    if (const QString refusal = mappingRefusal(); !refusal.isEmpty()) throw ImportRefusal(refusal);
    // Numbers of the sheet that automatic numbering replaces are said before the import.
    const QString numberF = autoNumber ? autoNumberField() : QString();
    const QString numberCaption = numberF.isEmpty() || !mapped(numberF) ? QString() : fieldCaption(table(), numberF);
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {owner()});
    int count = 0;
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        const QString name = cell(r, nameF);
        if (name.trimmed().isEmpty()) continue;
        // A row that cannot be stored is named so the user finds it in the sheet.
        QString text = listText(r, name, {});
        if (!badCell(r).isEmpty()) text = QStringLiteral("第%1行：").arg(r + 2) + text;
        QString status;
        if (!numberCaption.isEmpty())
            if (const QString given = cell(r, numberF).trimmed(); !given.isEmpty())
                status = QStringLiteral("%1“%2”将由自动编号代替!").arg(numberCaption, given.left(64));
        c.exec(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image,id_status,a_name) values (?,?,?,?,?)"),
               {text, ticked ? 1 : 0, int(MarkListed), status, owner()});
        m_sheetRow.insert(c.lastInsertId(), r);
        ++count;
    }
    tx.commit();
    return count;
}

ImportCounts SheetImport::run()
{
    refuseWhileRunning();
    // Never the same records twice (under new numbers, as new products).
    if (m_imported) throw ImportRefusal(kImportAlreadyDone);
    const ResultSet list = openSelect(QStringLiteral("select id,id_sele from jxc_importdata where a_name=? order by id"), {owner()});
    if (list.isEmpty()) throw ImportRefusal(kImportEmptyList);
    // The mapping may have changed on the first page since the list was built.
    loadMapping();
    QList<int> ticked;
    for (int i = 0; i < list.rowCount(); ++i)
        if (list.text(i, 1) == QLatin1String("True")) {
            const int row = m_sheetRow.value(list.value(i, 0).toLongLong(), -1);
            if (row >= 0) ticked << row;
        }
    // From here the window may paint (a kind's preparation, the progress):
    // the sheet, its mapping and its list stay as they are until the run ends.
    m_running = true;
    const auto over = qScopeGuard([this] { m_running = false; });
    prepareRun(ticked);

    ImportCounts counts;
    const int listed = int(list.rowCount());
    if (progress && !progress(0, listed)) throw ImportRefusal(stoppedMessage());
    Connection &c = db();
    Transaction tx(c);
    beginRun(c);
    for (int i = 0; i < list.rowCount(); ++i) {
        const qlonglong id = list.value(i, 0).toLongLong();
        ++counts.total;
        if (list.text(i, 1) != QLatin1String("True")) {
            // Nothing of it is imported or numbered: what was said of it before no longer holds.
            c.exec(QStringLiteral("update jxc_importdata set id_image=?,id_status=? where id=?"),
                   {int(MarkCancelled), kImportCancelled, id});
            ++counts.cancelled;
            continue;
        }
        const int row = m_sheetRow.value(id, -1);
        ImportRowOutcome out;
        {
            Transaction rowTx(c);
            const QString bad = row < 0 ? QString() : badCell(row);
            out = row < 0           ? ImportRowOutcome::refused(kImportEmptyList)
                  : !bad.isEmpty() ? ImportRowOutcome::refused(QStringLiteral("导入失败,") + bad + QStringLiteral("!"))
                                   : importRow(c, row);
            if (out.imported()) rowTx.commit();
        }
        // The list shows the number drawn for the row once it is stored, never
        // before (a stored row has no cell that cannot be stored).
        const QVariant shown =
            out.imported() && !out.number.isEmpty() ? QVariant(listText(row, cell(row, nameField()), out.number)) : QVariant();
        c.exec(QStringLiteral("update jxc_importdata set id_image=?,id_status=?,id_exceldata=coalesce(?,id_exceldata) where id=?"),
               {out.image, out.status, shown, id});
        if (out.imported()) ++counts.imported;
        else ++counts.failed;
        if (out.image == MarkDefaulted) ++counts.defaulted;
        if (progress && !progress(counts.total, listed)) throw ImportRefusal(stoppedMessage());
    }
    tx.commit();
    m_imported = counts.imported > 0;
    counts.unsupplied = unsuppliedFields();
    counts.skipped = m_skipped;
    return counts;
}
