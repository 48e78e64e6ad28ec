// Every form of the program opens on a book with rows in its lists and
// renders. The registered forms are walked by the registry, so a form added
// later is opened here without a change to this file; pickers and dialogs
// that no menu entry opens are in the list below.
//
// With HALVORA_SHOTS=<folder> set, each form's image is written there as
// <object name>.png (F_User.png): a gallery to look through.
#include "accounts/cash_in_out_dialog.h"
#include "accounts/tf_xjyh_zz.h"
#include "accounts/tf_yhzh_add.h"
#include "accounts/tf_yhzh_modi.h"
#include "accounts/tf_yhzh_qcjz.h"
#include "care/care_queries.h"
#include "care/tf_azg_sele.h"
#include "care/tf_fwcx_modi.h"
#include "care/tf_fwjl_sele.h"
#include "care/tf_yhjl_modi.h"
#include "care/tf_yhjl_sele.h"
#include "masterdata/tf_ckgl_add.h"
#include "masterdata/tf_ckgl_modi.h"
#include "masterdata/tf_ckgl_search.h"
#include "masterdata/tf_dwgl_add.h"
#include "masterdata/tf_hjxx_add.h"
#include "masterdata/tf_spxxgl_class.h"
#include "masterdata/tf_spxxgl_dele.h"
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/tf_spxxgl_jmmodi.h"
#include "masterdata/tf_spxxgl_move.h"
#include "masterdata/tf_spxxgl_pfj.h"
#include "masterdata/tf_spxxgl_tm.h"
#include "masterdata/tf_spxxgl_zdkc.h"
#include "members/tf_hygl_modi.h"
#include "members/tf_hygl_sf.h"
#include "purchase/tf_cgjh_add.h"
#include "purchase/tf_cgjh_importdd.h"
#include "purchase/tf_cgjh_sele.h"
#include "shell/tf_admin_add.h"
#include "shell/tf_admin_modi.h"
#include "shell/tf_loading.h"
#include "shell/tf_login.h"
#include "shell/tf_role_add.h"
#include "shell/tf_ztgl_add.h"
#include "shell/tf_ztgl_backup.h"
#include "shell/tf_ztgl_modi.h"
#include "shell/tf_ztgl_restore.h"
#include "stock/tf_kccx_cx.h"
#include "ui/designer/report_designer.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/doc_form/tf_spxs_clsele.h"
#include "accounts/tf_yskdj_sele.h"
#include "accounts/tf_yskgl_js.h"
#include "accounts/tf_ysksk_sele.h"
#include "base/clock.h"
#include "masterdata/partner_picker.h"
#include "masterdata/staff.h"
#include "masterdata/tf_dept_sele.h"
#include "masterdata/tf_ghsgl_copy.h"
#include "masterdata/tf_ghsgl_import.h"
#include "masterdata/tf_ghsgl_jm.h"
#include "masterdata/tf_ghsgl_search.h"
#include "masterdata/tf_ghsgl_type.h"
#include "masterdata/tf_khgl_import.h"
#include "masterdata/tf_khgl_search.h"
#include "masterdata/tf_khgl_type.h"
#include "masterdata/tf_zone.h"
#include "masterdata/tf_cgjh_pic2.h"
#include "masterdata/tf_tmdy_modi.h"
#include "masterdata/tf_user2.h"
#include "masterdata/tf_user_add.h"
#include "masterdata/tf_user_modi.h"
#include "masterdata/tf_user_search.h"
#include "members/tf_hyfl_modi.h"
#include "members/tf_hygl_gjcx.h"
#include "members/tf_hygl_hk.h"
#include "members/tf_hygl_import.h"
#include "members/tf_hygl_je.h"
#include "members/tf_hygl_jf.h"
#include "members/tf_hygl_mobile.h"
#include "members/tf_hygl_pwd.h"
#include "members/tf_hygl_zz.h"
#include "members/tf_hygl_zz2.h"
#include "members/tf_hyxf_pl.h"
#include "members/tf_hyksz.h"
#include "members/tf_hyksz_modi.h"
#include "reports/tf_ywyxstj_cx.h"
#include "members/tf_hyyh_modi.h"
#include "members/tf_hyzs.h"
#include "members/tf_hyzs_sele.h"
#include "pos/tf_pos_key.h"
#include "pos/tf_pos_prin_set.h"
#include "pos/tf_posxs_dyxp.h"
#include "pos/tf_posxs_fk.h"
#include "pos/tf_posxs_jg.h"
#include "pos/tf_posxs_login.h"
#include "pos/tf_posxs_sele_hy.h"
#include "pos/tf_posxs_thimport.h"
#include "pos/tf_posxs_thje.h"
#include "pos/tf_xtsd.h"
#include "shell/tf_main_form.h"
#include "purchase/tf_cgd_add.h"
#include "purchase/tf_cgd_sele.h"
#include "purchase/tf_cgth_add.h"
#include "purchase/tf_cgth_sele.h"
#include "purchase/tf_cgth_zdth_search.h"
#include "purchase/tf_cgth_zdth_search_ghssele.h"
#include "purchase/tf_djbz.h"
#include "purchase/tf_jthcx.h"
#include "stock/tf_kccx_dphd.h"
#include "stock/tf_kccx_js.h"
#include "stock/tf_kccx_tb.h"
#include "stock/tf_bsby_add.h"
#include "stock/tf_cfkb_add2.h"
#include "stock/tf_cfkb_cx.h"
#include "stock/tf_cfkb_sele.h"
#include "stock/tf_cfkb_sele2.h"
#include "stock/tf_qcjzxc_add.h"
#include "stock/tf_qcjzxc_dele.h"
#include "stock/tf_qcjzxc_pl.h"
#include "stock/tf_kcpd_add.h"
#include "stock/tf_kcpd_sele.h"
#include "stock/tf_bsby_cx.h"
#include "stock/tf_kcdb_cx.h"
#include "stock/tf_bsby_sele.h"
#include "production/tf_bmly_add.h"
#include "production/tf_bmly_sele.h"
#include "production/tf_bmth_add.h"
#include "production/tf_bmth_sele.h"
#include "production/tf_scrk_add.h"
#include "production/tf_scrk_sele.h"
#include "stock/tf_kcdb_add.h"
#include "sales/tf_price.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_spdd_sele.h"
#include "sales/tf_spxs_add.h"
#include "sales/tf_spxs_add2.h"
#include "sales/tf_spxs_sele2.h"
#include "sales/tf_xsdjcx.h"
#include "sales/tf_xsth_add.h"
#include "sales/tf_xsth_search.h"
#include "sales/tf_xsth_sele.h"
#include "sales/tf_spxs_sele.h"
#include "stock/tf_kcdb_sele.h"
#include "stock/tf_modidate.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/tf_grid_msg.h"
#include "tests/shell/gallery_accounts.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QAbstractSpinBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace {
// Sample rows in a table, each column filled by its declared type; codes
// (columns ending in "sn") are distinct numbers, flags are off.
void addSampleRows(const QString &table, int count)
{
    // Reads each column's name, lowercased declared type and key position, so the type checks
    // below need no case folding. A key position other than "0" marks the primary key.
    const ResultSet cols = db().select("select name, lower(type), pk from pragma_table_info(?)", {table});
    // Each pass inserts one row, and n doubles as the row's figure, its day and its code suffix.
    // With count 3, rows 1 to 3 get the values 1, 2 and 3, the days 2026-01-01 to 2026-01-03, and
    // the codes 900001 to 900003.
    for (int n = 1; n <= count; ++n) {
        QStringList names, marks;
        Params values;
        for (int c = 0; c < cols.rowCount(); ++c) {
            const QString name = cols.text(c, 0), type = cols.text(c, 1);
            // The key column is left out of the insert, so SQLite gives each new row its own id.
            if (cols.text(c, 2) != "0") continue; // the row id
            QVariant v;
            // The order of the tests decides the value. A "bit" column is a flag and is set to 0.
            // Numeric names are matched as substrings, so "integer", "numeric(18,2)" and "money"
            // all get n. Date and time types come before the name test, so a date column whose
            // name ends in "sn" still gets a date. Only the remaining text columns are split into
            // codes and names.
            if (type.startsWith("bit")) v = 0;
            else if (type.contains("int") || type.contains("num") || type.contains("money") || type.contains("float") ||
                     type.contains("real") || type.contains("dec") || type.contains("double"))
                v = n;
            else if (type.contains("date") || type.contains("time")) v = QStringLiteral("2026-01-0%1 10:00:00").arg(n);
            else if (name.endsWith("sn", Qt::CaseInsensitive)) v = QString::number(900000 + n);
            else v = QStringLiteral("样例%1").arg(n);
            // Each name is bracket-quoted, so a column named like an SQL keyword still inserts.
            // The names, marks and values lists grow in step, which keeps every placeholder bound
            // to its column.
            names << QStringLiteral("[%1]").arg(name);
            marks << "?";
            values << v;
        }
        // One insert per row, with the table name bracket-quoted as well.
        db().exec(QStringLiteral("insert into [%1] (%2) values (%3)").arg(table, names.join(','), marks.join(',')),
                  values);
    }
}

// Copies of a list's built-in row under codes and names of their own (its
// first column ending in "_sn" and in "_name"), so what it refers to stays.
void copyBuiltInRow(const QString &table, int count)
{
    // Only the name and key position are read here: the copy takes every other column from the
    // built-in row as it stands.
    const ResultSet cols = db().select("select name, pk from pragma_table_info(?)", {table});
    QString code, name;
    QStringList names;
    for (int c = 0; c < cols.rowCount(); ++c) {
        const QString col = cols.text(c, 0);
        // The key column is skipped, so each copy gets a fresh id instead of clashing with the
        // source row's.
        if (cols.text(c, 1) != "0") continue;
        // The isEmpty guards keep the first matching column. A table with several "_sn" columns
        // gets only its first one renumbered, and the rest are copied unchanged.
        if (code.isEmpty() && col.endsWith("_sn", Qt::CaseInsensitive)) code = col;
        if (name.isEmpty() && col.endsWith("_name", Qt::CaseInsensitive)) name = col;
        // Every non-key column goes into the list, the code and the name included, so the insert's
        // column list and its select list line up one to one.
        names << col;
    }
    for (int n = 1; n <= count; ++n) {
        QStringList picks;
        Params values;
        // The code and name columns take bound values. Every other column selects itself, so its
        // value comes from the source row.
        for (const QString &col : std::as_const(names)) {
            if (col == code || col == name) {
                picks << "?";
                // Codes run from 800000 + n, giving "800001" and "800002" for count 2. These stay
                // apart from the 900000 + n codes addSampleRows writes.
                values << (col == code ? QVariant(QString::number(800000 + n)) : QVariant(QStringLiteral("样例%1").arg(n)));
            } else {
                picks << QStringLiteral("[%1]").arg(col);
            }
        }
        // Inserting from a select on the same table copies the row with the lowest id, which is
        // the list's built-in row. Joining with "],[" inside the outer brackets yields
        // "[a],[b],[c]". Where a table has no "_sn" or "_name" column, that name stays empty and
        // never equals a real column, so the whole row is copied verbatim.
        db().exec(QStringLiteral("insert into [%1] ([%2]) select %3 from [%1] order by id limit 1")
                      .arg(table, names.join("],["), picks.join(',')),
                  values);
    }
}

// A book with rows in every list: three sample rows in each table the new
// book left empty, and in the lists that hold only their built-in row.
void fillSampleRows()
{
    // Lists every user table by name; the sqlite_ tables are SQLite's own and are never filled.
    const ResultSet tables = db().select(
        "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
    for (int t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.text(t, 0);
        // The count comes back as text and is compared with "0". Only tables that are still empty
        // get three sample rows; tables the new book seeded keep their own rows untouched.
        if (queryScalar(QStringLiteral("select count(*) from [%1]").arg(table)) == "0") addSampleRows(table, 3);
    }
    // These lists are not empty, so the pass above skipped them. Two copies each put three rows in
    // every list, the built-in one included.
    for (const char *list : {"jxc_khxx", "jxc_ghsxx", "jxc_goods", "jxc_ckxx", "jxc_hjxx", "jxc_hyxx"})
        copyBuiltInRow(QLatin1String(list), 2);
    // Two more staff rows sit beside the built-in one. The TF_User_Modi opener below locates 张三 by
    // name, so that row must exist before the forms open.
    execSql("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tc,u_tele,u_jy,ck_sn,ck_name) values "
            "('100002','张三','ZS','业务员',5,'139',0,'-1','所有仓库'),('100003','李四','LS','经理',2.5,'138',0,'-1','所有仓库')");
    // Two departments give the department list and its pickers rows to show.
    execSql("insert into jxc_dept (de_sn,de_name) values ('100002','销售部'),('100003','财务部')");
}

// Labels, buttons, group titles, combo boxes and the hints of empty boxes
// of a shown window narrower than their text ("录数：" for "记录数：",
// "步骤三：…请点", "所有收银员", "不存在的地区保存后会自…"), and buttons
// with nothing on them at all: "object: text" each.
QStringList cutTexts(QWidget *window)
{
    // Collects one "object: text" entry for every control whose text does not fit, whatever the
    // kind of control.
    QStringList cut;
    // Measures text the way it is drawn. A lone "&" is a mnemonic marker and is removed; in "&&"
    // only the second "&" matches, so one literal ampersand stays and is measured. For multi-line
    // text, the widest line counts.
    const auto textWidth = [](const QFontMetrics &fm, QString text) {
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int w = 0;
        for (const QString &line : text.split(QLatin1Char('\n'))) w = qMax(w, fm.horizontalAdvance(line));
        return w;
    };
    for (QLabel *l : window->findChildren<QLabel *>()) {
        // isVisibleTo judges visibility relative to the window, so the check works whether or not
        // the window itself is on screen.
        if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
        // A wrapped label cannot overflow sideways, but it is cut when its height falls more than
        // two pixels short of what its width needs.
        if (l->wordWrap()) { // a wrapped text cut at its foot
            if (l->height() < l->heightForWidth(l->width()) - 2) cut << l->objectName() + QLatin1String(": ") + l->text();
            continue;
        }
        // Rich text is drawn with its own layout, so plain font metrics would misjudge it; such
        // labels are skipped.
        if (Qt::mightBeRichText(l->text())) continue;
        // contentsRect leaves out the frame and margins. One pixel of slack lets rounding pass.
        if (l->contentsRect().width() < textWidth(l->fontMetrics(), l->text()) - 1)
            cut << l->objectName() + QLatin1String(": ") + l->text();
    }
    // A group's title.
    for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
        if (!g->isVisibleTo(window) || g->title().isEmpty()) continue;
        // The title needs its text width plus 8 pixels for the frame it sits in.
        if (g->width() < textWidth(g->fontMetrics(), g->title()) + 8) cut << g->objectName() + QLatin1String(": ") + g->title();
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // A button that shows neither a caption nor a picture (an arrow alone).
        const auto *tool = qobject_cast<QToolButton *>(b);
        // Check boxes and radio buttons show their indicator, and a tool button with an arrow
        // shows the arrow, so none of these counts as blank even without text or icon.
        if (b->isVisibleTo(window) && b->text().isEmpty() && b->icon().isNull() && !qobject_cast<QCheckBox *>(b) &&
            !qobject_cast<QRadioButton *>(b) && !(tool && tool->arrowType() != Qt::NoArrow))
            cut << b->objectName() + QLatin1String(": (blank)");
        // A button with an icon is not measured, because its width also holds the picture.
        if (!b->isVisibleTo(window) || b->text().isEmpty() || !b->icon().isNull()) continue;
        int need = textWidth(b->fontMetrics(), b->text());
        // For check boxes and radio buttons, the size hint already includes the indicator and
        // spacing beside the text, so that is the width they need, less two pixels of slack.
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) need = b->sizeHint().width() - 2;
        if (b->width() < need) cut << b->objectName() + QLatin1String(": ") + b->text();
    }
    // A combo box's items, each in the field beside its arrow when chosen
    // (what an editable one shows of a typed text is not judged).
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        // A combo box is judged by its widest item, since any item may be the chosen one.
        if (!c->isVisibleTo(window)) continue;
        QString text;
        // Widths are compared with the box's own font metrics, not by character count, because CJK
        // and Latin glyphs differ in width.
        for (int i = 0; i < c->count(); ++i)
            if (textWidth(c->fontMetrics(), c->itemText(i)) > textWidth(c->fontMetrics(), text)) text = c->itemText(i);
        // A box with no items, or only empty ones, has nothing that can be cut.
        if (text.isEmpty()) continue;
        // The style option is built as if the widest item were chosen. The style then returns the
        // edit field's rectangle, which leaves out the arrow button and frame.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = text;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        if (field.width() < textWidth(c->fontMetrics(), text)) cut << c->objectName() + QLatin1String(": ") + text;
    }
    // The hint an empty box shows in its field (a combo box's own edit aside).
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        // Only a box that is empty shows its hint, so a box with typed text is skipped.
        if (!e->isVisibleTo(window) || e->placeholderText().isEmpty() || !e->text().isEmpty()) continue;
        // A combo box's own line edit is skipped; its texts were judged through the items above.
        if (qobject_cast<QComboBox *>(e->parentWidget())) continue;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // The frame width comes from the style only when the box is framed, because
        // SE_LineEditContents shrinks by it.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        // Text margins and four pixels are taken off the contents width. For example, contents 100
        // with margins 3 and 3 leave 90 pixels for the hint.
        const int room = contents.width() - m.left() - m.right() - 4; // two pixels a side
        if (room < textWidth(e->fontMetrics(), e->placeholderText()))
            cut << e->objectName() + QLatin1String(": ") + e->placeholderText();
    }
    return cut;
}

// Runs of Latin letters a newcomer may meet in the program's own texts: the
// names of formats, codes, devices and protocols the trade uses, the key
// names the program shows, the maker's and the program's names, and the
// built-in operator's name. A run touching a digit is a code ("CJ2601…",
// "F5"), a lone letter a grade or a sign ("A级", "X 0.xxxx"), a mnemonic
// ("(&X)") and a file name ("cgjh.fr3") are not judged.
const QSet<QString> &latinAllowed()
{
    // Built once and shared by every call. Matching is exact and case-sensitive against a whole
    // letter run, so "pdf" or "Pdf" would be reported even though "PDF" passes.
    static const QSet<QString> words{
        "PDF", "Excel", "SMS", "ID", "IC", "POS", "QQ", "SMTP", "UTF", "GBK", "xxxx",
        "Esc", "CTRL", "Shift", "Del", "Delete", "Page", "Down",
        "Tamsel", "Halvora", "TamselHalvora",
        "admin",
    };
    return words;
}

// The English words of a shown window: every run of Latin letters in its
// title, labels, buttons, group titles, tab titles, menu entries, column
// headings, list and tree entries, combo box items, the hints of empty
// boxes and the dates and figures of spin boxes that is not on
// latinAllowed(): "object: text" each. Typed or stored values (codes, names)
// are the user's and not judged.
QStringList englishTexts(QWidget *window)
{
    // Collects one entry per offending text, after the allowed words, codes, lone letters,
    // mnemonics and file names have been set aside.
    QStringList found;
    // Matches maximal runs of Latin letters, so "TamselHalvora" is a single run and must itself be
    // on the list.
    static const QRegularExpression run(QStringLiteral("[A-Za-z]+"));
    // Matches either a whole "(&X)" mnemonic or a single "&" before a letter. "(&S)" disappears
    // entirely, while "&Save" becomes "Save" and is still judged.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z]\\)|&(?=[A-Za-z])"));
    // Removes file names with the listed extensions, such as "cgjh.fr3", before runs are taken, so
    // their letters are never judged.
    static const QRegularExpression fileName(QStringLiteral("[\\w-]+\\.(fr3|xlsx|xls|csv|txt|jpg|png|bmp|mdb|bak|zip)\\b"));
    const auto judge = [&found](const QString &where, QString text) {
        // Tags are removed from rich text first, so "<b>" or "<br>" does not count as English.
        if (Qt::mightBeRichText(text)) text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.remove(mnemonic).remove(fileName);
        for (auto it = run.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype at = m.capturedStart(), end = m.capturedEnd();
            // Lone letters and runs touching a digit on either side are passed over. In "F5" the F
            // touches the 5, and in "CJ2601" the CJ touches the 2.
            if (end - at == 1 || (at > 0 && text.at(at - 1).isDigit()) || (end < text.size() && text.at(end).isDigit())) continue;
            if (latinAllowed().contains(m.captured())) continue;
            // One foreign run is enough: the whole text is recorded once, simplified, and the scan
            // of that text stops.
            found << where + QLatin1String(": ") + text.simplified();
            return;
        }
    };
    // The window counts as shown itself, so its title and direct children are judged even when it
    // has not been shown.
    const auto shown = [window](QWidget *w) { return w == window || w->isVisibleTo(window); };
    judge(window->objectName() + QLatin1String(" (title)"), window->windowTitle());
    for (QLabel *l : window->findChildren<QLabel *>())
        if (shown(l)) judge(l->objectName(), l->text());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (shown(b)) judge(b->objectName(), b->text());
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (shown(g)) judge(g->objectName(), g->title());
    for (QTabBar *t : window->findChildren<QTabBar *>())
        if (shown(t))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) judge(t->objectName(), t->tabText(i));
    // Menus are judged without the shown test, since a popup menu stays hidden until it is opened.
    // Only visible actions count.
    for (QMenu *m : window->findChildren<QMenu *>()) {
        judge(m->objectName(), m->title());
        for (QAction *a : m->actions())
            if (a->isVisible()) judge(m->objectName(), a->text());
    }
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (shown(bar))
            for (QAction *a : bar->actions())
                if (a->isVisible()) judge(bar->objectName(), a->text());
    // A header without a model has no headings to read. Hidden sections are skipped, and each
    // heading is reported under its table's name.
    for (QHeaderView *h : window->findChildren<QHeaderView *>()) {
        if (!shown(h) || !h->model()) continue;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i))
                judge(h->parentWidget()->objectName() + QLatin1String(" (heading)"),
                      h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString());
    }
    for (QTreeWidget *t : window->findChildren<QTreeWidget *>()) {
        if (!shown(t)) continue;
        // Walks every item at every depth of the tree and judges every column's text.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            for (int c = 0; c < t->columnCount(); ++c) judge(t->objectName(), (*it)->text(c));
    }
    for (QTableWidget *t : window->findChildren<QTableWidget *>())
        if (shown(t))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->item(r, c)) judge(t->objectName(), t->item(r, c)->text());
    for (QListWidget *l : window->findChildren<QListWidget *>())
        if (shown(l))
            for (int i = 0; i < l->count(); ++i) judge(l->objectName(), l->item(i)->text());
    for (QComboBox *c : window->findChildren<QComboBox *>())
        if (shown(c))
            for (int i = 0; i < c->count(); ++i) judge(c->objectName(), c->itemText(i));
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        if (shown(e)) judge(e->objectName() + QLatin1String(" (hint)"), e->placeholderText());
    for (QAbstractSpinBox *b : window->findChildren<QAbstractSpinBox *>())
        if (shown(b)) judge(b->objectName(), b->text()); // a date or figure as its format shows it
    // A widget can repeat one text, for example a heading or a menu entry seen twice, so identical
    // entries are reported once.
    found.removeDuplicates();
    return found;
}

// Opens every form of the program on a filled book and renders each one. Each rendered window is
// checked for cut texts, English words, fitting the screen, and for some windows a fixed size.
class EveryForm : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The clock is fixed at 2026-01-15, so the sample dates 2026-01-01 to 2026-01-03 fall in
        // the current month and in the period filters the forms apply by default.
        setFixedNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0))); // the sample rows fall in "this month"
        fillSampleRows();
        // When the variable is set, the folder is created, with its parents, before any image is
        // saved into it.
        shots = qEnvironmentVariable("HALVORA_SHOTS");
        if (!shots.isEmpty()) QDir().mkpath(shots);
    }
    // Renders the window and keeps its image in the gallery.
    void shoot(QWidget *w)
    {
        const QImage img = ui::render(w);
        EXPECT_FALSE(img.isNull()) << w->objectName().toStdString();
        // The object name keys the gallery file, the expectations and the shot list, so every
        // window must have one.
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        // On a real screen the whole window, its frame included, is on it.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && w->isVisible()) {
            const QRect room = w->screen()->availableGeometry();
            EXPECT_GE(room.width(), w->frameGeometry().width()) << w->objectName().toStdString();
            EXPECT_GE(room.height(), w->frameGeometry().height()) << w->objectName().toStdString();
        }
        const QStringList cut = cutTexts(w);
        EXPECT_TRUE(cut.isEmpty()) << w->objectName().toStdString() << " cuts " << cut.join(" | ").toStdString();
        // The till's amount dialogs keep the size of their layout: a window
        // that can be resized gets the window manager's resize bar drawn
        // under its buttons.
        static const QStringList fixedSize{"F_Posxs_Fk", "F_Posxs_Thje", "F_Posxs_Rk", "F_Posxs_Ck", "F_Posxs_Crk_Add"};
        // Equal minimum and maximum sizes are what keep these dialogs from being resized.
        if (fixedSize.contains(w->objectName()))
            EXPECT_EQ(w->minimumSize(), w->maximumSize()) << w->objectName().toStdString() << " can be resized";
        const QStringList english = englishTexts(w);
        EXPECT_TRUE(english.isEmpty()) << w->objectName().toStdString() << " shows English: " << english.join(" | ").toStdString();
        // The file is named after the object, for example F_User.png.
        if (!shots.isEmpty()) EXPECT_TRUE(img.save(shots + '/' + w->objectName() + ".png"));
        // Each window shot is recorded here; openAndShoot counts these records and the test body
        // looks names up in them.
        shot << w->objectName();
    }
    // Opens a form through `open` and expects it shown (by class or object
    // name); renders it there and closes it.
    void openAndShoot(const QString &name, const std::function<void()> &open)
    {
        SCOPED_TRACE(name.toStdString());
        // The count before opening lets the check below prove that exactly one window was shot for
        // this name.
        const int before = int(shot.size());
        {
            // The scope removes this expectation before the count is checked. The handler shoots
            // and then rejects the dialog, so the modal open call returns.
            ScriptedDialogs forms; // over the fixture's, for this form alone
            forms.expect(name, [this](QDialog *d) {
                shoot(d);
                d->reject();
            });
            open();
            // A pending expectation means no dialog with this name was shown by open().
            EXPECT_EQ(forms.pending(), 0) << "the form was not shown";
        }
        EXPECT_EQ(int(shot.size()), before + 1);
    }
    QString shots;
    QStringList shot;
};
} // namespace

TEST_F(EveryForm, OpensAndRendersEveryForm)
{
    const QStringList registered = registeredForms();
    ASSERT_FALSE(registered.isEmpty());
    for (const QString &name : registered) {
        // This form shows a message box before it opens, so the box is expected first and then
        // answered.
        if (name == QLatin1String("TF_Spxxgl_Pic2")) boxes.expect("图片不存在！"); // no picture named
        // The department list opened as a picker.
        // The production return is the receipt's class, known by its object name.
        const QString shown = name == QLatin1String("TF_Dept_Pick") ? QStringLiteral("TF_Dept")
                              : name == QLatin1String("TF_Sctk")    ? QStringLiteral("F_Sctk")
                                                                    : name;
        openAndShoot(shown, [name] { openForm(name); });
    }
    // Proves the registry walk reached the staff list as well as opening forms at all.
    EXPECT_TRUE(shot.contains("F_User"));

    // Forms no menu entry opens: pickers and the dialogs of the lists.
    const struct {
        const char *name;
        std::function<void()> open;
    } others[] = {
        {"TF_User2", [] { TF_User2().showModal(); }},
        {"TF_Kccx_Js", [] { TF_Kccx_Js().showModal(); }},
        {"TF_Kccx_Tb", [] { TF_Kccx_Tb().showModal(); }},
        {"TF_Kccx_Dphd", [] { TF_Kccx_Dphd().showModal(); }},
        {"TF_User_Add", [] { TF_User_Add().showModal(); }},
        {"TF_User_Modi",
         [] {
             // TF_User_Modi edits the current row of Q_User, so the dataset is opened and placed
             // on 张三, the staff row fillSampleRows added, before the dialog opens. The dataset is
             // closed after the dialog returns.
             openStaff(dmSet("Q_User"), false);
             dmSet("Q_User").locate("u_name", "张三");
             TF_User_Modi().showModal();
             dmSet("Q_User").close();
         }},
        {"TF_User_Search", [] { TF_User_Search().showModal(); }},
        {"TF_Dept_Sele", [] { TF_Dept_Sele(TF_Dept_Sele::Mode::Add).showModal(); }},
        {"TF_GridMsg", [] { TF_GridMsg().showModal(); }},
        {"TF_Khgl_Type", [] { TF_Khgl_Type().showModal(); }},
        {"TF_Zone", [] { TF_Zone().showModal(); }},
        {"TF_ModiDate", [] { TF_ModiDate({"DB24040110001", QDate(2024, 4, 1), "备注"}).showModal(); }},
        {"TF_Kcdb_Add", [] { TF_Kcdb_Add().showModal(); }},
        {"TF_Kcdb_Cx", [] { TF_Kcdb_Cx().showModal(); }},
        {"TF_Bsby_Cx", [] { TF_Bsby_Cx(true).showModal(); }},
        {"TF_Kcdb_Sele", [] { TF_Kcdb_Sele({stockdocs::TransferLineMode::CartAdd, 0, "100001", "100001", "2026-01-01"}).showModal(); }},
        {"TF_Spxs_Add", [] { TF_Spxs_Add().showModal(); }},
        {"TF_Spdd_Add", [] { TF_Spdd_Add().showModal(); }},
        {"TF_Spdd_Sele", [] { TF_Spdd_Sele(LineTarget{LineEditMode::CartAdd, "10010001", 0, "XD26010110001", "2026-01-01", "100001", "100001"}).showModal(); }},
        {"TF_Spxs_Sele", [] { TF_Spxs_Sele(LineTarget{LineEditMode::CartAdd, "10010001", 0, "XS26010110001", "2026-01-01", "100001", "100001"}).showModal(); }},
        {"TF_Price", [] { TF_Price("10010001").showModal(); }},
        {"TF_Spxs_Add2", [] { TF_Spxs_Add2().showModal(); }},
        {"TF_Xsth_Add", [] { TF_Xsth_Add().showModal(); }},
        {"TF_Xsth_Sele", [] { TF_Xsth_Sele(LineTarget{LineEditMode::CartAdd, "10010001", 0, "XT26010110001", "2026-01-01", "100001", "100001"}).showModal(); }},
        {"TF_Spxs_Sele2", [] { TF_Spxs_Sele2(sale::GiftLine{sale::GiftTarget::CartAdd, 0, "10010001", "100001", "2026-01-01"}, "100001").showModal(); }},
        {"TF_Bsby_Add", [] { TF_Bsby_Add(stockdocs::damageKind(true)).showModal(); }},
        {"TF_Kcpd_Add", [] { TF_Kcpd_Add().showModal(); }},
        {"TF_Kcpd_Sele", [] { TF_Kcpd_Sele({stocktake::CountMode::CartAdd, 0, {"10010001", "", "", "", ""}, "100001"}).showModal(); }},
        {"TF_Bsby_Sele", [] { TF_Bsby_Sele({&stockdocs::damageKind(false), stockdocs::DamageLineMode::CartAdd, 0, "100001", "100001"}).showModal(); }},
        {"TF_Cfkb_Add", [] { TF_Cfkb_Add({"10010001", 2}).showModal(); }},
        {"TF_Cfkb_Add2", [] { TF_Cfkb_Add2({"10010001", 0}).showModal(); }},
        {"TF_Cfkb_Sele", [] { TF_Cfkb_Sele({splitdocs::LineMode::CartAdd, 0, "10010001", "10010002", 2}).showModal(); }},
        {"TF_Cfkb_Sele2", [] { TF_Cfkb_Sele2({splitdocs::LineMode::CartAdd, 0, "10010001", "100001", "2026-01-01"}).showModal(); }},
        {"TF_Cfkb_Cx", [] { TF_Cfkb_Cx(true).showModal(); }},
        {"TF_QcjzXc_Add", [] { TF_QcjzXc_Add({"10010001", "100001", "主仓库"}).showModal(); }},
        {"TF_QcjzXc_Dele", [] { TF_QcjzXc_Dele("100001", {}).showModal(); }},
        {"TF_QcjzXc_Pl", [] { TF_QcjzXc_Pl("10010001", "100001").showModal(); }},
        {"TF_Bmly_Add", [] { TF_Bmly_Add().showModal(); }},
        {"TF_Bmly_Sele", [] { TF_Bmly_Sele({deptdocs::LineMode::CartAdd, 0, "10010001", "100001", "2026-01-01"}).showModal(); }},
        {"TF_Bmth_Add", [] { TF_Bmth_Add().showModal(); }},
        {"TF_Bmth_Sele", [] { TF_Bmth_Sele({deptdocs::LineMode::CartAdd, 0, 1, {}, "100001", "2026-01-01"}).showModal(); }},
        {"TF_Scrk_Add", [] { TF_Scrk_Add(deptdocs::productionReturnKind()).showModal(); }},
        {"TF_Scrk_Sele",
         [] {
             LineTarget t;
             t.gSn = "10010001";
             t.ckSn = "100001";
             TF_Scrk_Sele(deptdocs::productionReturnKind(), t).showModal();
         }},
        {"TF_Cgth_Add", [] { TF_Cgth_Add().showModal(); }},
        {"TF_Cgd_Add", [] { TF_Cgd_Add().showModal(); }},
        {"TF_Cgd_Sele",
         [] {
             LineTarget t;
             t.gSn = "100001";
             t.ckSn = "100001";
             t.ghsSn = "100001";
             TF_Cgd_Sele(t).showModal();
         }},
        {"TF_Cgth_Sele",
         [] {
             LineTarget t;
             t.gSn = "100001";
             t.ckSn = "100001";
             TF_Cgth_Sele(t).showModal();
         }},
        {"TF_Djbz_Add", [] { TF_Djbz_Add(-1, QString()).showModal(); }},
        {"TF_Jthcx", [] { TF_Jthcx().showModal(); }},
        {"TF_Cgth_Zdth_Search", [] { TF_Cgth_Zdth_Search().showModal(); }},
        {"TF_Xsdjcx", [] { TF_Xsdjcx().showModal(); }},
        {"TF_Xsth_Search", [] { TF_Xsth_Search().showModal(); }},
        {"TF_Xsth_Search_KhSele", [] { TF_Xsth_Search_KhSele().showModal(); }},
        {"TF_Cgth_Zdth_Search_GhsSele", [] { TF_Cgth_Zdth_Search_GhsSele().showModal(); }},
        {"TF_Ghsgl_Type", [] { TF_Ghsgl_Type().showModal(); }},
        {"TF_Ghsgl_Jm", [] { TF_Ghsgl_Jm("普通供货商", "PTGHS").showModal(); }},
        {"TF_Ghsgl_Copy", [] { TF_Ghsgl_Copy().showModal(); }},
        {"TF_Khgl_Search", [] { TF_Khgl_Search().showModal(); }},
        {"TF_Ghsgl_Search", [] { TF_Ghsgl_Search().showModal(); }},
        {"TF_Khgl_Import", [] { TF_Khgl_Import().showModal(); }},
        {"TF_Ghsgl_Import", [] { TF_Ghsgl_Import().showModal(); }},
        {"TF_Hyksz", [] { TF_Hyksz().showModal(); }},
        {"TF_Hyfl_Add", [] { TF_Hyfl_Add().showModal(); }},
        {"TF_Hyfl_Modi", [] { TF_Hyfl_Modi("100002").showModal(); }},
        {"TF_Hyksz_Add", [] { TF_Hyksz_Add("900001", true).showModal(); }},
        {"TF_Hyksz_Modi", [] { TF_Hyksz_Modi("900001").showModal(); }},
        {"TF_Hyyh_Add", [] { TF_Hyyh_Add().showModal(); }},
        {"TF_Hyyh_Modi", [] { TF_Hyyh_Modi("900001").showModal(); }},
        {"TF_Hyzs", [] { TF_Hyzs().showModal(); }},
        {"TF_Hyzs_Sele", [] { TF_Hyzs_Sele(1).showModal(); }},
        {"TF_Hyxf_pl", [] { TF_Hyxf_pl().showModal(); }},
        {"TF_Hygl_Zz", [] { TF_Hygl_Zz("100001").showModal(); }},
        {"TF_Hygl_Zz2", [] { TF_Hygl_Zz2("100001").showModal(); }},
        {"TF_Hygl_Hk", [] { TF_Hygl_Hk("100001").showModal(); }},
        {"TF_Hygl_Pwd", [] { TF_Hygl_Pwd("100001").showModal(); }},
        {"TF_Hygl_Jf", [] { TF_Hygl_Jf("100001").showModal(); }},
        {"TF_Hygl_Je", [] { TF_Hygl_Je("100001").showModal(); }},
        {"TF_Hygl_Mobile", [] { TF_Hygl_Mobile().showModal(); }},
        {"TF_Hygl_Gjcx", [] { TF_Hygl_Gjcx().showModal(); }},
        {"TF_Hygl_Import", [] { TF_Hygl_Import().showModal(); }},
        {"F_Yskdj_Sele", [] { TF_Yskdj_Sele(LedgerSide::Receivable, DialogMode::Add, "100001", 0).showModal(); }},
        {"F_Yfkdj_Sele", [] { TF_Yskdj_Sele(LedgerSide::Payable, DialogMode::Add, "100001", 0).showModal(); }},
        {"F_Ysksk_Sele", [] { TF_Ysksk_Sele(LedgerSide::Receivable, DialogMode::Add, "100001", 0).showModal(); }},
        {"F_Yfkfk_Sele", [] { TF_Ysksk_Sele(LedgerSide::Payable, DialogMode::Add, "100001", 0).showModal(); }},
        {"TF_Tmdy_Modi", [] { TF_Tmdy_Modi("100001", 2).showModal(); }},
        {"F_Yskgl_Js", [] { TF_Yskgl_Js(LedgerSide::Receivable, "", "", "2026-01-01").showModal(); }},
        {"F_Yfkgl_Js", [] { TF_Yskgl_Js(LedgerSide::Payable, "100001", "普通供货商", "2026-01-01").showModal(); }},
        {"TF_Ywyxstj_Cx", [] { TF_Ywyxstj_Cx().showModal(); }},
        {"RzPanelKh", [] { TF_PartnerPick(PartnerKind::Customer, true).showModal(); }},
        {"RzPanel_Ghs", [] { TF_PartnerPick(PartnerKind::Supplier, true).showModal(); }},
        {"TF_Cgjh_Pic2",
         [this] {
             // As with the registered picture form, the missing picture's message box comes before
             // the dialog.
             boxes.expect("图片不存在！"); // no photo named
             TF_Cgjh_Pic2("").showModal();
         }},
        // Sign-in, administration and the account sets.
        {"TF_Login", [] { TF_Login(LoginMode::StartUp).showModal(); }},
        {"TF_Admin_Add", [] { TF_Admin_Add().showModal(); }},
        {"TF_Admin_Modi", [] { TF_Admin_Modi("1").showModal(); }},
        {"TF_Role_Add", [] { TF_Role_Add().showModal(); }},
        {"TF_Ztgl_Add", [] { TF_Ztgl_Add().showModal(); }},
        {"TF_Ztgl_Modi",
         [] {
             // The account-set dialogs read the registry database, so it is connected only for the
             // dialog's lifetime and disconnected when it returns.
             connectRegistryDb();
             TF_Ztgl_Modi("1").showModal();
             disconnectRegistryDb();
         }},
        {"TF_Ztgl_BackUp",
         [] {
             connectRegistryDb();
             TF_Ztgl_BackUp("1").showModal();
             disconnectRegistryDb();
         }},
        {"TF_Ztgl_Restore",
         [] {
             connectRegistryDb();
             TF_Ztgl_Restore("1").showModal();
             disconnectRegistryDb();
         }},
        // Products, warehouses, units and shelves.
        {"TF_Ckgl_Add", [] { TF_Ckgl_Add().showModal(); }},
        {"TF_Ckgl_Modi", [] { TF_Ckgl_Modi("100001").showModal(); }},
        {"TF_Ckgl_Search", [] { TF_Ckgl_Search().showModal(); }},
        {"TF_Dwgl_Add", [] { TF_Dwgl_Add().showModal(); }},
        {"TF_Hjxx_Add", [] { TF_Hjxx_Add().showModal(); }},
        {"TF_Spxxgl_Class", [] { TF_Spxxgl_Class(2).showModal(); }},
        {"TF_Spxxgl_Dele", [] { TF_Spxxgl_Dele({1, 2}).showModal(); }},
        {"TF_Spxxgl_Zdkc", [] { TF_Spxxgl_Zdkc({1, 2}).showModal(); }},
        {"TF_Spxxgl_JmModi", [] { TF_Spxxgl_JmModi(1).showModal(); }},
        {"TF_Spxxgl_Move", [] { TF_Spxxgl_Move(1).showModal(); }},
        {"TF_Spxxgl_Pfj", [] { TF_Spxxgl_Pfj("1001", "医疗器械").showModal(); }},
        {"TF_Spxxgl_Dw", [] { TF_Spxxgl_Dw(AuxUnitDlgArg{"spxxgl_add", "", "个", "", {}, -1}).showModal(); }},
        {"TF_Spxxgl_Tm", [] { TF_Spxxgl_Tm(BarcodeDlgArg{"spxxgl_add", "", "", -1}).showModal(); }},
        // Cash, bank accounts, expenses and incomes.
        {"TF_Yhzh_Add", [] { TF_Yhzh_Add().showModal(); }},
        {"TF_Yhzh_Modi", [] { TF_Yhzh_Modi(1).showModal(); }},
        {"TF_Yhzh_Qcjz", [] { TF_Yhzh_Qcjz("现金").showModal(); }},
        {"TF_Xjyh_Zz", [] { TF_Xjyh_Zz().showModal(); }},
        {"F_Xjyh_Jk", [] { CashInOutDialog(true, DialogMode::Add, 0, nullptr).showModal(); }},
        {"F_Xjyh_Ck", [] { CashInOutDialog(false, DialogMode::Add, 0, nullptr).showModal(); }},
        // Members.
        {"TF_Hygl_Modi", [] { TF_Hygl_Modi("100001").showModal(); }},
        {"TF_Hygl_Sf", [] { TF_Hygl_Sf(100, true).showModal(); }},
        // Care records.
        {"TF_Azg_Sele", [] { TF_Azg_Sele(TF_Azg_Sele::Mode::Add).showModal(); }},
        {"TF_Fwjl_Sele", [] { TF_Fwjl_Sele(TF_Fwjl_Sele::Mode::Add, CareBatch{"10010001", "P1", "", "2026-01-01", "2027-01-01"}, 2.0, 1).showModal(); }},
        {"TF_Yhjl_Sele", [] { TF_Yhjl_Sele(TF_Yhjl_Sele::Mode::Add, "100001", CareBatch{"10010001", "P1", "", "2026-01-01", "2027-01-01"}, 1).showModal(); }},
        {"TF_Fwcx_Modi",
         [] {
             // The dialog edits the current row of the Q_Yhdj dataset, so the search fills it with
             // an empty query first.
             Dataset q("Q_Yhdj");
             searchServiceDetail(q, CareQuery{});
             TF_Fwcx_Modi(q).showModal();
         }},
        {"TF_Yhjl_Modi",
         [] {
             Dataset q("Q_Yhdj");
             searchMaintenanceDetail(q, CareQuery{});
             TF_Yhjl_Modi(q).showModal();
         }},
        // The receipt's picker, line editor and order import; printing and the template designer.
        {"TF_Cgjh_Add", [] { TF_Cgjh_Add().showModal(); }},
        {"TF_Cgjh_Sele",
         [] {
             LineTarget t;
             t.gSn = "10010001";
             t.ckSn = "100001";
             TF_Cgjh_Sele(t).showModal();
         }},
        {"TF_Cgjh_ImportDD", [] { TF_Cgjh_ImportDD(porder::ImportTarget{"CJ26011510001", "2026-01-15", "默认员工"}).showModal(); }},
        {"TF_Kccx_Cx", [] { TF_Kccx_Cx().showModal(); }},
        {"TF_Spxs_Clsele", [] { TF_Spxs_Clsele().showModal(); }},
        {"TF_PrinSele", [] { TF_PrinSele("CJ").showModal(); }},
        {"TF_PrintChoice", [] { TF_PrintChoice().showModal(); }},
        {"F_ReportDesigner", [] { ReportDesigner(QStringLiteral(HV_TEST_DATA "/../../dist/report/cgjh.fr3")).showModal(); }},
        // The till's dialogs.
        {"TF_PosKey", [] { TF_PosKey().showModal(); }},
        {"TF_PosPrinSet", [] { TF_PosPrinSet(true).showModal(); }},
        {"TF_Posxs_Dyxp", [] { TF_Posxs_Dyxp().showModal(); }},
        {"TF_Posxs_Fk",
         [] {
             // The payment dialog opens on an amount due of 100 and a balance of 0, both given as
             // text.
             TF_Posxs_Fk::Context c;
             c.due = "100";
             c.balance = "0";
             TF_Posxs_Fk(c).showModal();
         }},
        {"TF_Posxs_Jg", [] { TF_Posxs_Jg().showModal(); }},
        {"TF_Posxs_Login", [] { TF_Posxs_Login("退货-柜长授权").showModal(); }},
        {"TF_Posxs_SeleHy", [] { TF_Posxs_SeleHy().showModal(); }},
        {"TF_Xtsd", [] { TF_Xtsd().showModal(); }},
        {"TF_Posxs_ThImport", [] { TF_Posxs_ThImport().showModal(); }},
        {"TF_Posxs_Thje", [] { TF_Posxs_Thje("12.35", true).showModal(); }},
    };
    // Each opener runs in list order, and each must show exactly one dialog under its name.
    for (const auto &o : others) openAndShoot(QLatin1String(o.name), o.open);
    // Expense and income dialog openers come from gallery_accounts, as name and opener pairs
    // walked the same way.
    for (const auto &o : expenseDialogOpeners()) openAndShoot(QLatin1String(o.first), o.second);

    // The main window and the start-up splash are no dialogs: rendered as they stand.
    TF_MainForm main;
    // The main window and the splash are not dialogs, so no scripted handler sees them; they are
    // rendered and checked directly, without being opened modally.
    shoot(&main);
    TF_Loading loading;
    shoot(&loading);
}
