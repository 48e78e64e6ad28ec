/*
 * Maps record keys to JPEG files in the picture folder beside the executable, and imports, writes,
 * deletes and renumbers those files. Every path goes through fileNameOf, so separators in a code
 * stay inside that folder. savePic and writeJpeg write through QSaveFile, so an existing photo is
 * replaced only by a complete file. A key owns up to three files, key_1.jpg to key_3.jpg, which
 * photoFiles lists for removal and renaming.
 */
#include "masterdata/photos.h"
#include "base/paths.h"
#include "books/combos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

QString pictureDir(bool createIt)
{
    const QString dir = exeDir() + QStringLiteral("picture/");
    // mkpath also creates missing parent folders and succeeds when the folder already exists; its
    // result is not checked here.
    if (createIt) QDir().mkpath(dir);
    return dir;
}

namespace {
// A record's code as a file name inside picture/: typed codes may hold
// separators ("A/1", "../x") that would lead out of the folder.
QString fileNameOf(QString name)
{
    // Example: the code "../x" becomes ".._x", a plain file name inside picture/.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}
} // namespace

QString picturePath(const QString &name) { return pictureDir() + fileNameOf(name); }

QString unreadablePictureMessage(const QString &source)
{
    return QStringLiteral("不能读取图片文件“%1”，照片没有保存！").arg(QFileInfo(source).fileName());
}

QString unwritablePictureMessage(const QString &path) { return QStringLiteral("照片“%1”不能写入！").arg(path); }

bool writeJpeg(const QImage &image, const QString &path)
{
    // JPEG has no transparency: transparent parts come out white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter is scoped so that it ends before the canvas is saved.
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Quality 85. On failure, cancelWriting drops the temporary file, so any old photo at path
    // stays.
    if (!flat.save(&out, "JPG", 85)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString savePic(const QString &source, const QString &destName)
{
    QImageReader reader(source);
    // The format is judged from the file's bytes, not from its extension.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format(); // read() forgets it
    const QImage image = reader.read();
    if (image.isNull()) return unreadablePictureMessage(source);
    const QString dest = pictureDir(true) + fileNameOf(destName);
    const QString ext = QFileInfo(source).suffix().toLower();
    // A file is copied byte for byte only when it is named .jpg or .jpeg and also holds JPEG data.
    // A PNG renamed photo.jpg, for example, is decoded and re-encoded instead.
    const bool jpeg = (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) && format == "jpeg";
    if (!jpeg) return writeJpeg(image, dest) ? QString() : unwritablePictureMessage(dest);
    QFile in(source);
    QSaveFile out(dest);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return unreadablePictureMessage(source);
    const QByteArray bytes = in.readAll();
    // After a short write or a failed commit the temporary file is not committed, so the existing
    // photo is left as it was.
    if (out.write(bytes) != bytes.size() || !out.commit()) return unwritablePictureMessage(dest);
    return {};
}

// Example: key "A12" with n 2 gives "A12_2.jpg".
QString photoName(const QString &key, int n) { return QStringLiteral("%1_%2.jpg").arg(key).arg(n); }

QStringList photoFiles(const QString &key)
{
    QStringList files;
    for (int n = 1; n <= 3; ++n) files << picturePath(photoName(key, n));
    return files;
}

void removePhotos(const QString &key)
{
    for (const QString &f : photoFiles(key))
        if (QFile::exists(f)) QFile::remove(f);
}

void removeDocumentPhotos(const QString &headerTable, const QString &docNo)
{
    // An empty number has no photos of its own. The header lookup spares photos that a document
    // saved again under the same number still uses.
    if (!docNo.isEmpty() && !valueExists(headerTable, QStringLiteral("gl_djh"), docNo)) removePhotos(docNo);
}

void renamePhotos(const QString &oldKey, const QString &newKey)
{
    // Keys that give the same path after separator replacement, such as "A/1" and "A_1", are left
    // alone, so a file is never removed onto itself.
    if (oldKey.isEmpty() || newKey.isEmpty() || picturePath(oldKey) == picturePath(newKey)) return;
    const QStringList from = photoFiles(oldKey), to = photoFiles(newKey);
    for (int i = 0; i < from.size(); ++i) {
        if (!QFile::exists(from[i])) continue;
        QFile::remove(to[i]); // a photo left there by a number used before
        // Each place moves separately; a place with no old photo keeps whatever the new key
        // already had there.
        QFile::rename(from[i], to[i]);
    }
}
