// The form base: the activation rule, keys, the modal runner; keyed combos,
// the date box and the date presets.
#include "base/clock.h"
#include "base/paths.h"
#include "ui/ask_folder.h"
#include "ui/date_ranges.h"
#include "ui/form.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/date_box.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QCalendarWidget>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class TestForm : public HvForm {
public:
    TestForm()
    {
        setObjectName("F_Test");
        auto *lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("tkey");
        save = new QPushButton(QStringLiteral("保存(F5)"), this);
        save->setObjectName("btnSave");
        add = new QPushButton(QStringLiteral("添加(F8)"), this);
        add->setObjectName("btnAdd");
        quit = new QPushButton(QStringLiteral("退出(Esc)"), this);
        quit->setObjectName("btnCancel");
        for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(save), static_cast<QWidget *>(add),
                           static_cast<QWidget *>(quit)})
            lay->addWidget(w);
        connect(save, &QPushButton::clicked, this, [this] { log << "save"; });
        connect(add, &QPushButton::clicked, this, [this] { log << "add"; });
        connect(quit, &QPushButton::clicked, this, [this] { log << "quit"; close(); });
    }
    void FormShow() override { log << "show"; }
    void FormActivate() override { log << "activate"; }
    void FormClose() override { log << "close"; }
    void FormKeyDown(int &key, Qt::KeyboardModifiers) override
    {
        if (key == Qt::Key_F2) {
            log << "F2";
            key = 0;
        }
    }
    QStringList log;
    QLineEdit *edit;
    QPushButton *save, *add, *quit;
};

void settle() { QApplication::processEvents(); }
} // namespace

// The activation rule: shown, focus back from another window of the program,
// but not the return from one of its own modal dialogs or from another program.
TEST(Activation, ShownRefocusedModalChildAndMessageBox)
{
    ScriptedDialogs dialogs;
    TestForm form;
    form.show();
    settle();
    EXPECT_EQ(form.log, (QStringList{"show", "activate"}));
    EXPECT_EQ(form.activationCount(), 1);

    // Another window of the program had the focus: activation.
    QWidget other;
    other.show();
    other.activateWindow();
    settle();
    form.activateWindow();
    settle();
    EXPECT_EQ(form.activationCount(), 2);

    // A modal child the form opened, run through the runner: no activation
    // when the focus comes back.
    dialogs.expect("F_Child", [](QDialog *d) { d->accept(); });
    QDialog child;
    child.setObjectName("F_Child");
    EXPECT_EQ(Modal::run(&child), QDialog::Accepted);
    form.activateWindow(); // the window system gives the focus back
    settle();
    EXPECT_EQ(form.activationCount(), 2);

    // A message box on screen is a modal window owned by the form: no activation.
    {
        QDialog box(&form);
        box.setModal(true);
        box.show();
        settle();
        box.hide();
    }
    form.activateWindow();
    settle();
    EXPECT_EQ(form.activationCount(), 2);

    // Focus back from another program: the program's last window was the form.
    QEvent deact(QEvent::WindowDeactivate), act(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &deact);
    QApplication::sendEvent(&form, &act);
    EXPECT_EQ(form.activationCount(), 2);

    // Hidden and shown again (a kept form opened once more): activation.
    form.hide();
    form.show();
    settle();
    EXPECT_EQ(form.activationCount(), 3);
    EXPECT_EQ(dialogs.pending(), 0);
}

// A modal window without a parent (a message box shown while the program was
// in the background, when no window of it was active) belongs to the form that
// is running: closing it is no activation either.
TEST(Activation, ParentlessModalWindowBelongsToTheRunningForm)
{
    ScriptedDialogs dialogs;
    TestForm form;
    int extra = -1;
    dialogs.expect("F_Test", [&](QDialog *) {
        settle();
        const int before = form.activationCount();
        {
            QDialog box;
            box.setModal(true);
            box.show();
            box.activateWindow();
            settle();
            ASSERT_EQ(QApplication::activeWindow(), &box);
            box.hide();
        }
        form.activateWindow();
        settle();
        extra = form.activationCount() - before;
        form.accept();
    });
    form.showModal();
    EXPECT_EQ(extra, 0);
}

TEST(FormKeys, CaptionKeysFormKeyDownAndHiddenButtons)
{
    ScriptedDialogs dialogs;
    TestForm form;
    dialogs.expect("F_Test", [](QDialog *d) {
        auto *f = static_cast<TestForm *>(d);
        ui::key(f, Qt::Key_F5);
        ui::key(f, Qt::Key_F2); // FormKeyDown takes it
        f->add->hide();
        ui::key(f, Qt::Key_F8); // the button is hidden: nothing
        ui::setText(f, "tkey", "abc");
        ui::key(f, Qt::Key_Escape); // "退出(Esc)"
    });
    EXPECT_EQ(form.showModal(), QDialog::Rejected);
    EXPECT_EQ(form.log, (QStringList{"show", "activate", "save", "F2", "quit", "close"}));
    EXPECT_EQ(form.edit->text(), "abc");

    // A caption that names a key the form does not bind.
    TestForm second;
    second.unbindKey(Qt::Key_F5);
    dialogs.expect("F_Test", [](QDialog *d) {
        ui::key(d, Qt::Key_F5);
        ui::key(d, Qt::Key_F8);
        d->accept();
    });
    EXPECT_EQ(second.showModal(), QDialog::Accepted);
    EXPECT_EQ(second.log, (QStringList{"show", "activate", "add", "close"}));
}

// A panel of the form with its own "(F5)"/"(Esc)" buttons takes those keys
// while it shows; once hidden, the form's own button of the key takes it,
// and Esc without one closes the form.
TEST(FormKeys, HiddenPanelHandsItsKeysBack)
{
    struct Case { bool ownQuit; bool panelShown; int key; const char *log; bool closes; };
    const Case cases[] = {
        {true, true, Qt::Key_Escape, "panelQuit", false},
        {true, false, Qt::Key_Escape, "quit", true},
        {false, false, Qt::Key_Escape, "close", true},
        {true, true, Qt::Key_F5, "panelOK", false},
        {true, false, Qt::Key_F5, "save", false},
    };
    ScriptedDialogs dialogs;
    for (const Case &c : cases) {
        TestForm form;
        auto *panel = new QWidget(&form);
        auto *pl = new QVBoxLayout(panel);
        auto *ok = new QPushButton(QStringLiteral("确定(F5)"), panel);
        auto *cancel = new QPushButton(QStringLiteral("退出(Esc)"), panel);
        pl->addWidget(ok);
        pl->addWidget(cancel);
        form.layout()->addWidget(panel);
        QObject::connect(ok, &QPushButton::clicked, &form, [&form] { form.log << "panelOK"; });
        QObject::connect(cancel, &QPushButton::clicked, &form, [&form, panel] {
            form.log << "panelQuit";
            panel->hide();
        });
        // Made after the panel, the form's own buttons are found after its buttons.
        form.quit->setParent(nullptr);
        form.save->setParent(nullptr);
        form.save->setParent(&form);
        form.layout()->addWidget(form.save);
        if (c.ownQuit) {
            form.quit->setParent(&form);
            form.layout()->addWidget(form.quit);
        }
        bool shown = false;
        dialogs.expect("F_Test", [&](QDialog *d) {
            panel->setVisible(c.panelShown);
            form.log.clear();
            ui::key(d, c.key);
            shown = d->isVisible();
            if (shown) d->accept();
        });
        form.showModal();
        if (!c.ownQuit) delete form.quit;
        const QString what = QString::fromLatin1(c.log);
        EXPECT_EQ(form.log.value(0), what) << c.ownQuit << c.panelShown << c.key;
        EXPECT_EQ(!shown, c.closes) << c.ownQuit << c.panelShown << c.key;
    }
}

TEST(FormFont, AppliedOnActivation)
{
    int size = 13;
    setFormFontSizeSource([&] { return size; });
    TestForm form;
    form.show();
    settle();
    EXPECT_EQ(form.font().pointSize(), 13);
    setFormFontSizeSource({});
}

// A kept form freed (every window is, at the program's end) leaves no
// pointer to it: the next use makes a new one.
TEST(KeptForm, FreedFormLeavesNoPointer)
{
    static TestForm *kept = nullptr;
    TestForm *first = &keptForm(kept);
    EXPECT_EQ(kept, first);
    delete first;
    EXPECT_EQ(kept, nullptr);
    EXPECT_NE(&keptForm(kept), nullptr);
    delete kept;
    EXPECT_EQ(kept, nullptr);
}

TEST(KeyedCombo, KeysRideOnItems)
{
    KeyedCombo c;
    c.addKeyed(QStringLiteral("所有仓库"), "-1");
    c.addKeyed(QStringLiteral("主仓库"), "100001");
    c.addKeyed(QStringLiteral("主仓库"), "100002");
    c.addText(QStringLiteral("添加新部门..."));
    EXPECT_EQ(c.key(1), "100001");
    EXPECT_TRUE(c.hasKey(0));
    EXPECT_FALSE(c.hasKey(3));
    EXPECT_EQ(c.key(3), "");
    EXPECT_EQ(c.key(-1), "");
    EXPECT_TRUE(c.selectText(QStringLiteral("主仓库")));
    EXPECT_EQ(c.currentKey(), "100001"); // the first of equal texts
    EXPECT_TRUE(c.selectKey("100002"));
    EXPECT_EQ(c.currentIndex(), 2);
    c.clear();
    EXPECT_EQ(c.currentKey(), "");
}

// A press anywhere on the date box's arrow, to its last pixels, opens the
// calendar and leaves the date as it was (in the program's style, where the
// pixels beside the arrow would step the selected part of the date).
TEST(DateBox, TheArrowOpensTheCalendarAndNeverStepsTheDate)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    DateBox box;
    box.setStyle(fusion.get());
    box.resize(140, 24);
    box.setDate(QDate(2026, 12, 2));
    box.show();
    QStyleOptionComboBox opt;
    opt.initFrom(&box);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = fusion->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &box);
    const int w = box.width(), h = box.height();
    const struct { const char *where; QPoint at; } presses[] = {
        {"arrow's middle", arrow.center()},   {"last column", {w - 1, h / 2}},
        {"top right pixel", {w - 1, 0}},      {"bottom right pixel", {w - 1, h - 1}},
        {"above the arrow", {arrow.center().x(), 0}},
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(p.where);
        box.setCurrentSection(QDateTimeEdit::DaySection);
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, p.at);
        EXPECT_EQ(box.date(), QDate(2026, 12, 2));
        QWidget *popup = box.calendarWidget()->window();
        EXPECT_TRUE(popup->isVisible());
        popup->hide();
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, p.at);
        EXPECT_EQ(box.date(), QDate(2026, 12, 2));
    }
    // The frame left of the text neither steps nor opens.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, {0, h / 2});
    EXPECT_EQ(box.date(), QDate(2026, 12, 2));
    EXPECT_FALSE(box.calendarWidget()->window()->isVisible());
}

TEST(DatePresets, Ranges)
{
    const QDate today(2024, 3, 15);
    struct Case { DatePreset p; const char *from, *to; } cases[] = {
        {DatePreset::Today, "2024-03-15", "2024-03-15"},     {DatePreset::Yesterday, "2024-03-14", "2024-03-14"},
        {DatePreset::DayBefore, "2024-03-13", "2024-03-13"}, {DatePreset::LastSevenDays, "2024-03-08", "2024-03-15"},
        {DatePreset::LastMonth, "2024-02-01", "2024-03-15"}, {DatePreset::ThisMonth, "2024-03-01", "2024-03-15"},
        {DatePreset::PreviousMonth, "2024-02-01", "2024-02-29"}, {DatePreset::AllTime, "2000-01-01", "9999-12-31"},
    };
    for (const Case &c : cases) {
        DateRange r = datePresetRange(c.p, today);
        EXPECT_EQ(r.from, c.from);
        EXPECT_EQ(r.to, c.to);
    }
    DateRange jan = datePresetRange(DatePreset::PreviousMonth, QDate(2024, 1, 10));
    EXPECT_EQ(jan.from, "2023-12-01");
    EXPECT_EQ(jan.to, "2023-12-31");
    EXPECT_EQ(datePresetRange(DatePreset::Today, today).endExclusive(), "2024-03-16");
    EXPECT_EQ(datePresetRange(DatePreset::PreviousMonth, QDate(2024, 3, 1)).endExclusive(), "2024-03-01");
    EXPECT_EQ(datePresetRange(DatePreset::AllTime, today).endExclusive(), "9999-12-32");
    EXPECT_EQ(DateRange::dayAfter("2024-12-31 23:59:30"), "2025-01-01");
    EXPECT_EQ(datePresetNames().size(), 8);

    setFixedNow(QDateTime(today, QTime(10, 0)));
    QComboBox combo;
    fillDatePresets(&combo);
    combo.setCurrentText(QStringLiteral("上月"));
    QDateEdit from, to;
    applyDatePreset(&combo, &from, &to);
    EXPECT_EQ(from.date(), QDate(2024, 2, 1));
    EXPECT_EQ(to.date(), QDate(2024, 2, 29));

    // the menu of the query screens: captions with their access keys; a
    // choice sets both dates and runs the query once
    int runs = 0;
    QPushButton button;
    attachDateMenu(&button, &from, &to, [&runs] { ++runs; });
    QStringList captions;
    for (QAction *a : button.menu()->actions()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)",
                                     "上月(&Z)", "所有时间(&A)"}));
    button.menu()->actions().at(3)->trigger();
    EXPECT_EQ(from.date(), QDate(2024, 3, 8));
    EXPECT_EQ(to.date(), QDate(2024, 3, 15));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(applyDatePreset(QStringLiteral("本月(&Y)"), &from, &to));
    EXPECT_EQ(from.date(), QDate(2024, 3, 1));
    EXPECT_FALSE(applyDatePreset(QStringLiteral("明天"), &from, &to)); // no preset: nothing set
    EXPECT_EQ(from.date(), QDate(2024, 3, 1));
    setFixedNow(QDateTime());
}

TEST(ModalRunner, UnexpectedDialogFailsInsteadOfHanging)
{
    // Checked through a nested scripted handler: the outer test must not fail.
    ScriptedDialogs dialogs;
    dialogs.expect("F_A", [](QDialog *d) {
        ScriptedDialogs inner; // answers the dialog F_A opens
        inner.expect("F_B", [](QDialog *b) { b->done(7); });
        QDialog b;
        b.setObjectName("F_B");
        EXPECT_EQ(Modal::run(&b), 7);
        EXPECT_EQ(Modal::openerOf(&b), d);
        d->accept();
    });
    QDialog a;
    a.setObjectName("F_A");
    EXPECT_EQ(Modal::run(&a), QDialog::Accepted);
    EXPECT_EQ(Modal::current(), nullptr);
    dialogs.expectFile("/tmp/a.xlsx");
    EXPECT_EQ(Modal::askSaveFile("导出"), "/tmp/a.xlsx");
}

// Filters kept as "name|patterns|..." reach the file dialog in its own form
// (a pattern list it cannot read matches no file at all), and a name saved
// without extension gets the first one of the kind chosen.
TEST(FileDialogs, FiltersInTheDialogsOwnForm)
{
    const struct {
        const char *kept, *dialog, *ext;
    } cases[] = {
        {"(*.xlsx)|*.xlsx|(*.xls)|*.xls", "(*.xlsx);;(*.xls)", "xlsx"},
        {"(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png", "(*.bmp *.jpg *.png)", "bmp"},
        {"Excel 文件 (*.xls)|*.xls", "Excel 文件 (*.xls)", "xls"},
        {"Excel (*.xls);;All (*)", "Excel (*.xls);;All (*)", "xls"},
        {"(*.xlsx) (*.xlsx);;(*.xls) (*.xls)", "(*.xlsx);;(*.xls)", "xlsx"},
        {"(*.dat) (*.dat);;(*.*) (*)", "(*.dat);;(*)", "dat"}, // each kind reads once
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        const QString dialog = Modal::dialogFilter(QString::fromUtf8(c.kept));
        EXPECT_EQ(dialog, QString::fromUtf8(c.dialog));
        EXPECT_EQ(Modal::firstExtension(dialog), QString::fromUtf8(c.ext));
    }
}

// A file question the caller gives no folder starts in the folder chosen last
// (while it is there), else in the program folder: never in the folder the
// program happened to be started from.
TEST(FileDialogs, AQuestionWithoutAFolderStartsInTheLastOneOrTheProgramFolder)
{
    QTemporaryDir prog;
    ASSERT_TRUE(prog.isValid());
    setExeDir(prog.path());
    const QString imports = prog.path() + "/imports", backups = prog.path() + "/backups";
    QDir().mkpath(imports);
    QDir().mkpath(backups);
    ScriptedDialogs dialogs;
    dialogs.expectFile(imports + "/a.xlsx").expectFile("").expectFile("").expectFile(backups).expectFile("").expectFile("").expectFile("");
    Modal::askOpenFile("打开文件", {}, "(*.xlsx)|*.xlsx");
    Modal::askSaveFile("导出Excel"); // a cancel keeps the folder last chosen
    Modal::askOpenFile("打开文件", prog.path() + "/named");
    Modal::askFolder("选择备份目录");
    Modal::askOpenFile("打开文件");
    QDir(backups).removeRecursively();
    Modal::askSaveFile("导出Excel");
    Modal::askSaveFile("导出PDF", "库存.pdf"); // a bare name offered for a save
    EXPECT_EQ(dialogs.fileDirs().mid(1), QStringList({imports, prog.path() + "/named", imports, backups, exeDir(),
                                                      QDir(exeDir()).filePath("库存.pdf")}));
    EXPECT_NE(dialogs.fileDirs().last(), QDir::currentPath() + "/");
    setExeDir(QString());
}
