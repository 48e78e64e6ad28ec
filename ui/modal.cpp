#include "ui/modal.h"
#include "ui/ask_folder.h"
#include "ui/file_start.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QLabel>
#include <QPointer>
#include <QVector>
#include <utility>

namespace Modal {
namespace {
Handler *g_handler = nullptr;
QVector<QPointer<QDialog>> g_stack;
const char *kOpener = "hvOpener";
} // namespace

Handler *setHandler(Handler *h) { return std::exchange(g_handler, h); }
Handler *handler() { return g_handler; }

QDialog *current()
{
    for (int i = g_stack.size() - 1; i >= 0; --i)
        if (g_stack[i]) return g_stack[i];
    return nullptr;
}

QWidget *openerOf(const QWidget *dlg)
{
    if (!dlg) return nullptr;
    auto p = dlg->property(kOpener).value<QPointer<QWidget>>();
    return p.data();
}

int run(QDialog *dlg)
{
    QWidget *opener = current();
    if (!opener) opener = QApplication::activeWindow();
    if (opener == dlg) opener = nullptr;
    dlg->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));
    g_stack.push_back(dlg);
    struct Pop {
        ~Pop() { g_stack.removeLast(); }
    } pop;
    if (g_handler) {
        dlg->setResult(QDialog::Rejected);
        dlg->setModal(true);
        dlg->show();
        g_handler->shown(dlg);
        if (dlg->isVisible()) dlg->reject();
        return dlg->result();
    }
    return dlg->exec();
}

QString dialogFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|'))) {
        // A kind named by a pattern list ("(*.xlsx) (*.xlsx)", "(*.*) (*)") reads
        // once, as the patterns the dialog takes.
        static const QRegularExpression twice(QStringLiteral("^\\s*\\([^()]*\\)\\s*(\\([^()]*\\))\\s*$"));
        QStringList kinds = filter.split(QStringLiteral(";;"));
        for (QString &k : kinds) k.replace(twice, QStringLiteral("\\1"));
        return kinds.join(QStringLiteral(";;"));
    }
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList kinds;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // The name's own "(...)" is replaced by the patterns the dialog reads.
        const int open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')'))) name = name.left(open).trimmed();
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        kinds << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(') + patterns + QLatin1Char(')');
    }
    return kinds.join(QStringLiteral(";;"));
}

QString firstExtension(const QString &dialogFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(dialogFilter);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {
// The dates of the file list in the program's locale, as every date it shows,
// not in the machine's ("13 Dec 2026" with no LANG set).
class ProgramLocaleDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 3)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's file dialog sizes its date column for "10/29/81 02:02PM"; the
// program's dates are longer. Shown, the date column takes the program's
// date, the name column gives what it lacks (the window widens only when
// that is not enough), so that no column is cut or scrolled away.
class ProgramFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent *e) override
    {
        QFileDialog::showEvent(e);
        if (m_sized) return;
        m_sized = true;
        auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!view) return;
        QHeaderView *header = view->header();
        const QFontMetrics fm = view->fontMetrics();
        const QString longest = QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
        const int date = fm.horizontalAdvance(longest) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
        // The room of the list beside the scroll bar a long list brings.
        const int room = view->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int others = 0;
        for (int i = 1; i < header->count() - 1; ++i)
            if (!header->isSectionHidden(i)) others += header->sectionSize(i);
        const int name = qMin(header->sectionSize(0), qMax(fm.horizontalAdvance(QStringLiteral("wwwwwwwwww")), room - others - date));
        header->resizeSection(0, name);
        header->resizeSection(3, date);
        if (const int lacking = name + others + date - room; lacking > 0) {
            int wide = width() + lacking;
            if (QScreen *s = screen()) wide = qMin(wide, s->availableGeometry().width() - (frameGeometry().width() - width()));
            resize(qMax(width(), wide), height());
        }
    }

private:
    bool m_sized = false;
};

// The program's own file dialog (Qt's, in the program's language whatever
// the desktop's), over the window that asks; the chosen file or folder, ""
// when cancelled.
QString runFileDialog(const FileAsk &ask, bool folder, const QString &filter, QString *chosenFilter)
{
    QWidget *over = QApplication::activeModalWidget();
    if (!over) over = current();
    if (!over) over = QApplication::activeWindow();
    ProgramFileDialog dlg(over, ask.caption, ask.dir, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(ask.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(folder ? QFileDialog::Directory : ask.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (folder) dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setProxyModel(new ProgramLocaleDates(&dlg));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    if (chosenFilter) *chosenFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().constFirst();
}
} // namespace

namespace {
// Keeps the folder of an answer ("" a cancel) for the next question.
QString noted(const QString &answer, bool folder)
{
    noteChosenFolder(answer, folder);
    return answer;
}

QString answerOf(const FileAsk &ask, bool folder, QString *chosenFilter)
{
    if (g_handler) return noted(g_handler->fileName(ask), folder);
    return noted(runFileDialog(ask, folder, folder ? QString() : dialogFilter(ask.filter), chosenFilter), folder);
}
} // namespace

QString askOpenFile(const QString &caption, const QString &dir, const QString &filter)
{
    return answerOf({false, caption, fileQuestionStart(dir), filter}, false, nullptr);
}

QString askSaveFile(const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler) return answerOf({true, caption, fileQuestionStart(dir), filter}, false, nullptr);
    QString chosen;
    QString path = answerOf({true, caption, fileQuestionStart(dir), filter}, false, &chosen);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const QString ext = firstExtension(chosen.isEmpty() ? dialogFilter(filter) : chosen);
        if (!ext.isEmpty()) path += QLatin1Char('.') + ext;
    }
    return path;
}

QString askFolder(const QString &caption, const QString &dir)
{
    return answerOf({false, caption, fileQuestionStart(dir), {}}, true, nullptr);
}

QStringList visibleTexts(const QWidget *w)
{
    QStringList out;
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (!l->text().isEmpty()) out << l->text();
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty()) out << b->text();
    return out;
}

} // namespace Modal
