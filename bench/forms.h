// What the benchmarks that open forms share: a program folder of their own
// holding a copy of the reference book, and an operator who closes every
// window at once and says yes.
#pragma once

#include "base/paths.h"
#include "bench/book.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace book {

class AnswerAll : public Modal::Handler, public Msg::Handler {
public:
    void shown(QDialog *dlg) override { dlg->reject(); }
    QString fileName(const Modal::FileAsk &) override { return {}; }
    Msg::Answer show(const Msg::Box &) override { return Msg::Answer::Yes; }
};

// AnswerAll that counts the goods list of each picker it closes (closing
// empties the list): pickerListed() after a pick().
inline int &pickerListed()
{
    static int n = 0;
    return n;
}
class PickerCountingAnswers : public AnswerAll {
public:
    void shown(QDialog *dlg) override
    {
        if (auto *p = qobject_cast<DocGoodsPicker *>(dlg)) pickerListed() = p->qGoods.recordCount();
        AnswerAll::shown(dlg);
    }
};

// `dir` emptied and made the program's folder; with `copyBook` the reference
// book is its main set (data/jxc.mdb). False after saying what failed.
inline bool freshProgramFolder(const QString &dir, bool copyBook = true)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("data"));
    setExeDir(dir);
    if (copyBook && !QFile::copy(basePath(), dir + QStringLiteral("data/jxc.mdb"))) {
        std::fprintf(stderr, "cannot copy the book\n");
        return false;
    }
    return true;
}

} // namespace book

// ---------------------------------------------------------------- a forms benchmark's main
#include "shell/forms.h"
#include "ui/application.h"

#include <benchmark/benchmark.h>
#include <functional>

namespace book {

// The main of a program of form benchmarks: offscreen unless told
// otherwise, every form registered, a fresh copy of the reference book in
// `workDir` with the administrator logged in, `prepare` run on it, then
// the benchmarks with every window closed at once and every question
// answered yes. 1 without the reference book.
inline int runFormBenchmarks(int argc, char **argv, const QString &workDir, const std::function<void()> &prepare = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    freshProgramFolder(workDir, false);
    openFreshCopy(basePath(), workDir + QStringLiteral("data/jxc.mdb"));
    loadSysParams();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = QStringLiteral("100001");
    loadSysParams();
    if (prepare) prepare();
    AnswerAll answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace book
