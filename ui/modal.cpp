#include "ui/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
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
    if (!filter.contains(QLatin1Char('|'))) return filter;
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

// The program's own file dialog (Qt's, in the program's language whatever
// the desktop's); the chosen file, "" when cancelled.
QString runFileDialog(bool save, const QString &caption, const QString &dir, const QString &filter, QString *chosenFilter)
{
    QFileDialog dlg(current(), caption, dir, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setProxyModel(new ProgramLocaleDates(&dlg));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    if (chosenFilter) *chosenFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().constFirst();
}
} // namespace

QString askOpenFile(const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler) return g_handler->fileName({false, caption, dir, filter});
    return runFileDialog(false, caption, dir, dialogFilter(filter), nullptr);
}

QString askSaveFile(const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler) return g_handler->fileName({true, caption, dir, filter});
    QString chosen;
    QString path = runFileDialog(true, caption, dir, dialogFilter(filter), &chosen);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        const QString ext = firstExtension(chosen.isEmpty() ? dialogFilter(filter) : chosen);
        if (!ext.isEmpty()) path += QLatin1Char('.') + ext;
    }
    return path;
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
