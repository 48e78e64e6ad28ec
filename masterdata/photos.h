#pragma once
// Photos of products, members, suppliers and documents: JPEG files named
// after the record in the folder picture/ beside the program.
#include <QString>
#include <QStringList>

class QImage;

// <exe>picture/ (with the trailing '/'); created when createIt.
QString pictureDir(bool createIt = false);
// <exe>picture/<name>; name with its extension (".jpg"). A code holding a
// path separator stays a file of the folder: '/' and '\\' become '_'.
QString picturePath(const QString &name);

// Imports an image file as the photo destName ("<code>.jpg"): a JPEG
// (".jpg" or ".jpeg") is copied as it is, any other picture Qt reads is
// converted to JPEG. The file is written under a temporary name and renamed
// over an existing photo only when complete. Returns "" on success, else the
// message to show; nothing is changed then.
QString savePic(const QString &source, const QString &destName);
// Writes an image as the JPEG photo at path the same way; false on failure.
bool writeJpeg(const QImage &image, const QString &path);
// The message of a source file that cannot be read as a picture.
QString unreadablePictureMessage(const QString &source);
// The message of a photo that cannot be written.
QString unwritablePictureMessage(const QString &path);

// A supplier ("ghs" + its code) or a document (its number) has up to three
// photos, <key>_1.jpg to <key>_3.jpg.
QString photoName(const QString &key, int n);
// The full paths of the key's three photo files (whether they exist or not).
QStringList photoFiles(const QString &key);
// Deletes the key's photos (after the record is gone).
void removePhotos(const QString &key);
// After a document was deleted: removes the photos of its number, unless a
// header of headerTable still holds that number (a copy another workstation
// saved under it).
void removeDocumentPhotos(const QString &headerTable, const QString &docNo);
// Moves the key's photos to a new key, replacing what the new key had in
// those places (after the record was renumbered).
void renamePhotos(const QString &oldKey, const QString &newKey);
