// The parameters form from its main-window entry: every column round trip,
// the rules of a save as one table, the e-mail checks, the restore of the
// defaults, a save raced by another workstation.
#include "base/password.h"
#include "books/row_stamp.h"
#include "books/schema_upgrade.h"
#include "books/schema.h"
#include "books/sys_params.h"
#include "pos/pos_devices.h"
#include "shell/forms.h"
#include "shell/tf_main_form.h"
#include "shell/tf_xtcs.h"
#include "tests/shell/shell_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

namespace
{
class ParamsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        rightsChanged();
        registerShellForms();
        main = std::make_unique<TF_MainForm>();
        execSql("update jxc_xtcs set cs_employdate='2024-01-01', cs_tmscff=1");
    }
    void TearDown() override
    {
        main.reset();
        ShellTest::TearDown();
    }
    void inParams(const std::function<void(TF_Xtcs *)> &steps)
    {
        dialogs.expect("F_Xtcs", [steps](QDialog *d) {
            steps(static_cast<TF_Xtcs *>(d));
            if (d->isVisible()) {
                d->grab();
                ui::key(d, Qt::Key_Escape);
            }
        });
        main->entryClick("btn_Menu6_Btn5");
    }
    // Sets a control as the operator would.
    static void set(TF_Xtcs *f, const QString &column, const QVariant &v)
    {
        QWidget *w = f->control(column);
        ASSERT_NE(w, nullptr) << column.toStdString();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(v.toString());
        else if (auto *b = qobject_cast<QComboBox *>(w))
            b->setCurrentIndex(v.toInt());
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(v.toBool());
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            s->setValue(v.toInt());
        else if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
            d->setValue(v.toDouble());
    }
    // What a control shows: ticked, the list's position, the number or text.
    static QVariant shown(TF_Xtcs *f, const QString &column)
    {
        QWidget *w = f->control(column);
        if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
        if (auto *b = qobject_cast<QComboBox *>(w)) return b->currentIndex();
        if (auto *c = qobject_cast<QCheckBox *>(w)) return c->isChecked();
        if (auto *s = qobject_cast<QSpinBox *>(w)) return s->value();
        if (auto *d = qobject_cast<QDoubleSpinBox *>(w)) return d->value();
        return {};
    }
    QString col(const QString &table, const QString &column)
    {
        return queryScalar(QStringLiteral("select %1 from %2").arg(column, table));
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(ParamsTest, EveryColumnRoundTrips)
{
    // a value of every control that differs from the default, the switches
    // that let the dependent values through on
    ParamValues want;
    int n = 0;
    for (const ParamControl &c : paramControls()) {
        const QString column = QLatin1String(c.column);
        ++n;
        switch (c.kind) {
        case ParamKind::Text:
            want[column] = QStringLiteral("v%1").arg(n).left(c.maxLen);
            break;
        case ParamKind::List:
            want[column] = int(c.items.size()) - 1;
            break;
        case ParamKind::Check:
            want[column] = true;
            break;
        case ParamKind::IntCheck:
            want[column] = 1;
            break;
        case ParamKind::Int:
            want[column] = qMin(c.maxLen, 1 + n % 7);
            break;
        case ParamKind::Decimal:
            want[column] = 0.1234;
            break;
        }
    }
    want["e_lx"] = 1;
    want["e_email"] = "boss@example.com";
    want["e_smtp"] = "smtp.example.com";
    want["e_sqpwd"] = "s3cret";
    inParams([&](TF_Xtcs *f) {
        for (auto it = want.cbegin(); it != want.cend(); ++it) set(f, it.key(), it.value());
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->isVisible());
    });
    ParamValues stored = readParams();
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        if (it.key() == "e_sqpwd") continue;
        EXPECT_EQ(stored.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
    // the password only as its hash, never shown back; carried columns kept
    EXPECT_TRUE(verifyPassword("s3cret", col("jxc_email", "e_sqpwd")));
    EXPECT_EQ(rowsText(openSelect("select e_send,e_date,e_fj9 from jxc_email")), "True||False");
    EXPECT_EQ(rowsText(openSelect("select cs_employdate,cs_tmscff from jxc_xtcs")), "2024-01-01|1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_xtcs"), "1");
    inParams([&](TF_Xtcs *f) {
        EXPECT_EQ(ui::text(f, "e_sqpwd"), "");
        EXPECT_EQ(ui::text(f, "c_name"), want["c_name"].toString());
        // an empty password field keeps the stored one and counts as filled
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_TRUE(verifyPassword("s3cret", col("jxc_email", "e_sqpwd")));
}

TEST_F(ParamsTest, TheRulesOfASave)
{
    struct Case {
        const char *what;
        QList<QPair<QString, QVariant>> typed;
        QString table, columns, stored;
    } cases[] = {
        {"decimals forced into 0..8", {{"cs_xsws", 9}, {"cs_cbjs", -3}}, "jxc_xtcs", "cs_xsws,cs_cbjs", "8|0"},
        {"tax and discount off",
         {{"cs_hs", false}, {"cs_tax", 17}, {"cs_jhzk", false}, {"cs_zdzk", 0.8}},
         "jxc_xtcs",
         "cs_tax,cs_zdzk",
         "0|0"},
        {"tax and discount on",
         {{"cs_hs", true}, {"cs_tax", 17}, {"cs_jhzk", true}, {"cs_zdzk", 0.8}},
         "jxc_xtcs",
         "cs_tax,cs_zdzk",
         "17|0.8"},
        {"negative discount", {{"cs_jhzk", true}, {"cs_zdzk", -0.5}}, "jxc_xtcs", "cs_zdzk", "0"},
        {"total decimals off", {{"cs_zjews", false}, {"cs_jews", 3}}, "jxc_xtcs", "cs_jews", "0"},
        {"fixed lines off",
         {{"cs_cs015", false}, {"cs_cs005", 12}, {"cs_cs019", true}, {"cs_cs006", 9}},
         "jxc_xtcs",
         "cs_cs005,cs_cs006",
         "0|9"},
        {"auxiliary units off", {{"cs_fzdw", false}, {"cs_cs003", true}}, "jxc_xtcs", "cs_cs003", "False"},
        {"font 12", {{"cs_cs031", 4}}, "jxc_xtcs", "cs_cs031", "4"},
        {"public mailbox",
         {{"e_lx", 2}, {"e_email", "a@b.cn"}, {"e_fj1", true}},
         "jxc_email",
         "e_send,e_smtp,e_lx",
         "True||2"},
        {"no mail type clears the attachments",
         {{"e_lx", 0}, {"e_fj2", true}},
         "jxc_email",
         "e_fj2,e_send",
         "False|False"},
        {"currency sign trimmed", {{"cs_hbfh", " ¥ "}}, "jxc_xtcs", "cs_hbfh", "¥"},
    };
    for (const Case &c : cases) {
        inParams([&](TF_Xtcs *f) {
            for (const auto &t : c.typed) set(f, t.first, t.second);
            ui::key(f, Qt::Key_F5);
        });
        EXPECT_EQ(rowsText(openSelect(QStringLiteral("select %1 from %2").arg(c.columns, c.table))), c.stored)
            << c.what;
    }
    EXPECT_EQ(fontSize, 12);
    EXPECT_EQ(col("jxc_xtcs", "cs_employdate"), "2024-01-01");
}

TEST_F(ParamsTest, ChecksInOrderAndTheLinkedBoxes)
{
    struct Case {
        QList<QPair<QString, QVariant>> typed;
        const char *message;
    } cases[] = {
        {{{"c_jc", " "}}, "公司信息必须填写！"},
        {{{"e_lx", 1}, {"e_email", ""}}, "邮箱地址必须输入！"},
        {{{"e_lx", 1}, {"e_email", "a@b"}}, "邮箱地址不对，请重新输入！"},
        {{{"e_lx", 1}, {"e_email", "a@b.cn"}, {"e_smtp", "smtp.b.cn"}}, "SMTP邮件服务器和邮箱授权密码必须输入！"},
        {{{"e_lx", 1}, {"e_email", "a@b.cn"}, {"e_smtp", "smtp"}, {"e_sqpwd", "x"}},
         "SMTP邮件服务器不正确，请重新输入！"},
    };
    const QString before = rowsText(openSelect("select * from jxc_xtcs"));
    for (const Case &c : cases) {
        boxes.expect(QString::fromUtf8(c.message));
        inParams([&](TF_Xtcs *f) {
            for (const auto &t : c.typed) set(f, t.first, t.second);
            ui::key(f, Qt::Key_F5);
            EXPECT_TRUE(f->isVisible());
        });
    }
    EXPECT_EQ(rowsText(openSelect("select * from jxc_xtcs")), before);
    inParams([&](TF_Xtcs *f) {
        auto *cgyh = ui::find<QCheckBox>(f, "cs_cgyh");
        auto *shtc = ui::find<QCheckBox>(f, "cs_shtc");
        shtc->setChecked(true);
        EXPECT_TRUE(cgyh->isChecked());
        cgyh->setChecked(false);
        EXPECT_FALSE(shtc->isChecked());
        // the SMTP items fill their provider's host; the public mailbox hides the server
        set(f, "e_lx", 1);
        f->btnSmtp->menu()->actions().at(1)->trigger();
        EXPECT_EQ(ui::text(f, "e_smtp"), "smtp.qq.com");
        set(f, "e_lx", 2);
        EXPECT_FALSE(f->control("e_smtp")->isVisibleTo(f));
    });
}

TEST_F(ParamsTest, RestoringTheDefaultsAndTheMailGroupOfOthers)
{
    execSql("update jxc_xtcs set cs_xsws=5");
    execSql("update jxc_email set e_lx=2, e_email='a@b.cn', e_fj3=1");
    boxes.expect("您的操作要恢复系统默认设置，确认吗？", Msg::Answer::No)
        .expect("您的操作要恢复系统默认设置，确认吗？", Msg::Answer::Yes)
        .expect("默认系统设置已恢复！");
    inParams([&](TF_Xtcs *f) {
        ui::click(f, "btnDefault");
        EXPECT_EQ(col("jxc_xtcs", "cs_xsws"), "5");
        ui::click(f, "btnDefault");
        EXPECT_EQ(f->pages->currentIndex(), 1);
        EXPECT_NE(ui::find<QSpinBox>(f, "cs_xsws")->value(), 5);
    });
    EXPECT_EQ(rowsText(openSelect("select cs_employdate from jxc_xtcs")), "1900-01-01");
    EXPECT_EQ(col("jxc_email", "e_lx"), "0");

    // another operator with the right: no mail group, the mail row written from what is stored
    execSql("update jxc_email set e_lx=2, e_email='a@b.cn', e_fj3=1");
    addOperator("100002", "op", "100002", "");
    addRole("100002", {{"qtcz", {7}}});
    adminName = "op";
    adminSn = "100002";
    roleSn = "100002";
    rightsChanged();
    inParams([&](TF_Xtcs *f) {
        EXPECT_FALSE(f->grpEmail->isVisibleTo(f));
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(rowsText(openSelect("select e_lx,e_email,e_fj3,e_send from jxc_email")), "2|a@b.cn|True|True");
}

// Another workstation saves parameters while the form is open: the save
// refuses rather than put back what it showed, and writes nothing; a column
// the form does not write (the upgrade stamp) does not count.
TEST_F(ParamsTest, ParametersSavedAtAnotherWorkstationMeanwhileAreNotUndone)
{
    struct Case {
        const char *what, *other, *check;
        bool refused;
        const char *stored;
    } cases[] = {
        {"a parameter", "update jxc_xtcs set cs_xsws=5", "select cs_xsws||'/'||ifnull(cs_hbfh,'') from jxc_xtcs", true,
         "5/"},
        {"the company header", "update jxc_company set c_tele='0571-1'",
         "select c_tele||'/'||ifnull(c_note,'') from jxc_company", true, "0571-1/"},
        {"a till parameter", "update jxc_poscs set pos_jzqz='7'", "select pos_jzqz from jxc_poscs", true, "7"},
        {"a column the form does not write", "update jxc_xtcs set cs_employdate='2025-02-02'",
         "select cs_employdate||'/'||ifnull(cs_hbfh,'') from jxc_xtcs", false, "2025-02-02/$"},
    };
    execSql("update jxc_xtcs set cs_hbfh=''");
    execSql("update jxc_company set c_note=''");
    OtherWorkstation b;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) boxes.expect(kRowChangedElsewhere);
        inParams([&](TF_Xtcs *f) {
            b.exec(QString::fromUtf8(c.other));
            set(f, "cs_hbfh", "$");
            set(f, "c_note", "A");
            ui::key(f, Qt::Key_F5);
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_EQ(queryScalar(QString::fromUtf8(c.check)), QString::fromUtf8(c.stored));
        EXPECT_EQ(col("jxc_company", "c_note"), c.refused ? "" : "A");
        execSql("update jxc_xtcs set cs_hbfh=''");
        execSql("update jxc_company set c_note=''");
    }
    // opened again, the form shows what the other workstation saved and saves
    inParams([&](TF_Xtcs *f) {
        EXPECT_EQ(ui::find<QSpinBox>(f, "cs_xsws")->value(), 5);
        set(f, "c_note", "B");
        ui::key(f, Qt::Key_F5);
    });
    EXPECT_EQ(col("jxc_company", "c_note"), "B");
    EXPECT_EQ(col("jxc_xtcs", "cs_xsws"), "5");
}

// A book from before a parameter column existed: the window opens on it,
// with the company and every other value as stored and the missing one as
// the program reads a value never stored; the upgrade adds the column
// holding that value, which the program then reads, and the window saves.
TEST_F(ParamsTest, ABookWithoutAParameterColumnOpensTheWindowAndTheUpgradeAddsIt)
{
    execSql("update jxc_company set c_name='康宁医疗器械有限公司', c_jc='康宁'");
    execSql("update jxc_xtcs set cs_activate=1, cs_hs=1");
    const struct {
        const char *table, *column;
        QVariant shown;
        std::function<QVariant()> program; // the program's reading after the upgrade, when it has one
    } cases[] = {
        {"jxc_xtcs", "cs_hs", false, [] { return isTrue(csHs); }},
        {"jxc_xtcs", "cs_ct", true, [] { return sysParams.returnsOnlySupplied; }},
        {"jxc_xtcs", "cs_poshooktoday", true, [] { return sysParams.holdsTodayOnly; }},
        {"jxc_xtcs", "cs_cgyh", false, [] { return isTrue(csCgyh); }},
        {"jxc_xtcs", "cs_cs031", 0, [] { return fontSize - 8; }},
        {"jxc_xtcs", "cs_hbfh", "", [] { return csHbfh; }},
        {"jxc_company", "c_note", "", [] { return companyNote; }},
        {"jxc_poscs", "pos_dkqx", false, {}},
        {"jxc_email", "e_fj1", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        db().execScript(QStringLiteral("alter table %1 drop column %2").arg(QLatin1String(c.table), QLatin1String(c.column)));
        const auto opens = [&](bool saves) {
            inParams([&](TF_Xtcs *f) {
                EXPECT_EQ(ui::text(f, "c_name"), "康宁医疗器械有限公司");
                EXPECT_TRUE(shown(f, "cs_activate").toBool());
                EXPECT_EQ(shown(f, c.column), c.shown);
                if (!saves) return;
                ui::key(f, Qt::Key_F5);
                EXPECT_FALSE(f->isVisible());
            });
        };
        opens(false);
        execSql("update jxc_xtcs set cs_employdate='2024-01-01'");
        upgradeDatabase();
        ASSERT_TRUE(db().columnExists(c.table, c.column));
        loadSysParams();
        if (c.program) EXPECT_EQ(c.program(), c.shown);
        opens(true);
        EXPECT_EQ(boxes.pending(), 0);
    }
}

// Every parameter of the window on books that never stored it: an older
// book without the column, one holding NULL. Whether the stamp is current
// (the window's save adds the column) or older (the upgrade adds it and
// stores what the program reads), the program reads what it read before, the
// window shows that, and 确定 without a change changes no reading. The lists
// whose unstored reading is none of their items show no item chosen.
TEST_F(ParamsTest, EveryParameterKeepsItsReadingThroughTheUpgradeTheWindowAndItsSave)
{
    execSql("update jxc_company set c_name='康宁医疗器械有限公司', c_jc='康宁'");
    const TableDef *xtcs = findTableDef("jxc_xtcs");
    const auto isFlag = [xtcs](const char *column) {
        for (const ColumnDef &c : xtcs->columns)
            if (qstricmp(c.name, column) == 0) return qstricmp(c.type, "bit") == 0;
        return false;
    };
    // Every reading of the parameters the program takes.
    const auto readings = [&] {
        const LoginState &s = loginState();
        QStringList out;
#define HV_READ_TEXT(var, col) out << QStringLiteral(col "=") + (isFlag(col) ? QString::number(isTrue(s.var)) : s.var);
#define HV_READ_TYPED(field, col, reader) out << QStringLiteral(col "=") + QString::number(s.params.field);
        HV_XTCS_COLUMNS(HV_READ_TEXT, HV_READ_TYPED)
#undef HV_READ_TEXT
#undef HV_READ_TYPED
        const pos::DeviceSettings d = pos::loadDeviceSettings();
        out << QString::number(s.csXsws) << QString::number(s.cbjsNum) << s.companyName << s.companyJc << s.companyTele
            << s.companyLxr << s.companyAddress << s.companyNote << QString::number(d.qxjk) << QString::number(d.kxjk)
            << QString::number(d.dkqx) << s.emailDue;
        return out.join(QLatin1Char('\n'));
    };
    // What the window shows, nothing stored, of the parameters whose reading then is not 0.
    const QHash<QString, QVariant> unstoredShown = {
        {"cs_jews", 2}, {"cs_cs004", 1}, {"cs_xsjgts", -1}, {"cs_xsdj", -1}, {"cs_dysx", -1}};
    const struct {
        const char *name;
        std::function<void(const QString &, const QString &)> make;
    } ways[] = {
        {"dropped", [](const QString &t, const QString &c) { db().execScript(QStringLiteral("alter table %1 drop column %2").arg(t, c)); }},
        {"NULL", [](const QString &t, const QString &c) { execSql(QStringLiteral("update %1 set %2=NULL").arg(t, c)); }},
    };
    for (const ParamControl &p : paramControls()) {
        const QString table = QLatin1String(p.table), column = QLatin1String(p.column);
        if (column == "c_name" || column == "c_jc") continue; // a save needs them
        // (the total decimals count: cs_zjews on)
        for (const auto &w : ways) {
            SCOPED_TRACE(std::string(w.name) + " " + p.column);
            // A book stamped current: the window opens and saves.
            execSql("update jxc_xtcs set cs_employdate=?,cs_zjews=1", {upgradeStepDates().last()});
            w.make(table, column);
            loadSysParams();
            const QString before = readings();
            QVariant shownFirst;
            inParams([&](TF_Xtcs *f) {
                shownFirst = shown(f, column);
                ui::key(f, Qt::Key_F5);
                EXPECT_FALSE(f->isVisible());
            });
            if (unstoredShown.contains(column)) EXPECT_EQ(shownFirst, unstoredShown.value(column));
            ASSERT_TRUE(db().columnExists(table, column));
            loadSysParams();
            EXPECT_EQ(readings(), before);
            // An older book (from before the parameter steps): the upgrade, then the window.
            w.make(table, column);
            execSql("update jxc_xtcs set cs_employdate='2026-12-21'");
            upgradeDatabase();
            ASSERT_TRUE(db().columnExists(table, column));
            loadSysParams();
            EXPECT_EQ(readings(), before);
            inParams([&](TF_Xtcs *f) {
                EXPECT_EQ(shown(f, column), shownFirst);
                ui::key(f, Qt::Key_F5);
                EXPECT_FALSE(f->isVisible());
            });
            loadSysParams();
            EXPECT_EQ(readings(), before);
            EXPECT_EQ(boxes.pending(), 0);
        }
    }
    // The readings of nothing stored, kept: 2 total decimals, 9600 baud, no balancing, no price rule, no print order.
    EXPECT_EQ(csJews, "2");
    EXPECT_EQ(sysParams.displayBaud, 9600);
    EXPECT_EQ(csXsjgts, "");
    EXPECT_EQ(csXsdj, "");
    EXPECT_EQ(csDysx, "");
}

// A tick box whose sentence a number finishes reads as one sentence: the
// box, its number right beside it and the rest of the sentence after it, on
// one row of the page.
TEST_F(ParamsTest, ANumberStandsBesideTheTickBoxItsSentenceFinishes)
{
    inParams([](TF_Xtcs *f) {
        f->pages->setCurrentIndex(1);
        ui::render(f);
        const struct {
            const char *check, *number, *rest;
        } sentences[] = {{"cs_zjews", "cs_jews", "位小数，单价位数不变"},
                         {"cs_cs015", "cs_cs005", "行打印(销售单)"},
                         {"cs_cs019", "cs_cs006", "行打印(采购单)"}};
        for (const auto &s : sentences) {
            SCOPED_TRACE(s.check);
            QWidget *box = f->control(QLatin1String(s.check)), *number = f->control(QLatin1String(s.number));
            auto *rest = f->findChild<QLabel *>(QStringLiteral("l_") + QLatin1String(s.number));
            ASSERT_TRUE(box && number && rest);
            ASSERT_TRUE(box->isVisible() && number->isVisible() && rest->isVisible());
            EXPECT_EQ(rest->text(), QString::fromUtf8(s.rest));
            const auto at = [f](QWidget *w) { return QRect(w->mapTo(f, QPoint(0, 0)), w->size()); };
            const QRect b = at(box), n = at(number), r = at(rest);
            for (const QRect &o : {n, r}) EXPECT_LE(qAbs(o.center().y() - b.center().y()), 4); // one row
            EXPECT_GE(n.left(), b.right());
            EXPECT_LE(n.left() - b.right(), 20); // beside the box, not across the page
            EXPECT_GE(r.left(), n.right());
            EXPECT_LE(r.left() - n.right(), 20);
        }
    });
}

// The wheel over the page scrolls it: a number or list box the pointer
// passes on the way keeps its value (and gets no focus from the wheel); the
// box with the focus takes the wheel.
TEST_F(ParamsTest, TheWheelScrollsThePageAndTurnsOnlyTheBoxWithTheFocus)
{
    // A value in the middle of each box's range, so a notch either way turns it.
    const struct {
        const char *column;
        QVariant middle;
    } boxes[] = {{"cs_zdzk", 0.0}, {"cs_xsws", 2}, {"cs_cgdj", 1}};
    // One notch of the wheel over the middle of the box, as the window hands it on.
    const auto wheel = [](QWidget *w, int notch) {
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    inParams([&](TF_Xtcs *f) {
        f->resize(820, 480);
        f->pages->setCurrentIndex(1);
        auto *page = qobject_cast<QScrollArea *>(f->pages->currentWidget());
        ASSERT_NE(page, nullptr);
        ui::render(f);
        QScrollBar *bar = page->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the page scrolls";
        for (const auto &b : boxes) {
            SCOPED_TRACE(b.column);
            QWidget *box = f->control(QLatin1String(b.column));
            set(f, QLatin1String(b.column), b.middle);
            f->btnOK->setFocus();
            page->ensureWidgetVisible(box);
            EXPECT_NE(box->focusPolicy(), Qt::WheelFocus);
            const int notch = bar->value() < bar->maximum() ? -1 : 1; // down while the page goes further
            const int at = bar->value();
            wheel(box, notch);
            EXPECT_EQ(shown(f, QLatin1String(b.column)), b.middle);
            EXPECT_EQ(bar->value() > at, notch < 0) << "the page scrolled " << at << " -> " << bar->value();
            EXPECT_NE(bar->value(), at);
            box->setFocus();
            wheel(box, notch);
            EXPECT_NE(shown(f, QLatin1String(b.column)), b.middle);
        }
    });
}
