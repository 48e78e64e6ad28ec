// Product photos: savePic over the picture formats, the capture dialog with a
// stand-in camera (never a real device) and the viewer.
#include "base/paths.h"
#include "masterdata/camera.h"
#include "masterdata/forms.h"
#include "masterdata/photos.h"
#include "masterdata/class_tree.h"
#include "masterdata/tf_spxxgl_add.h"
#include "masterdata/tf_spxxgl_modi.h"
#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/tf_ghsgl.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QToolButton>
#include <QImageReader>
#include <QLabel>
#include <QTest>
#include <QPushButton>
#include <QWidget>

namespace {
// 1x1 GIF: Qt reads GIF but does not write it.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000020244"
                                            "01003b");

// Camera backend whose two flags the test sets: device decides whether a camera is reported, fails
// whether a capture reports failure.
class FakeCamera : public CameraBackend {
public:
    bool device = false, fails = false;
    bool hasDevice() override { return device; }
    QWidget *start(QWidget *parent) override { return new QWidget(parent); }
    // Answers at once, through exactly one of the two callbacks.
    void capture(std::function<void(const QImage &)> done, std::function<void()> failed) override
    {
        if (fails) {
            failed();
            return;
        }
        // A 40x30 frame, which later tests recognise by its size.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        done(img);
    }
};

// Each test works in a scratch program folder, so the picture folder is created under it.
class PhotoTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setExeDir(dir());
        registerMasterdataForms();
    }
    void TearDown() override
    {
        // The camera factory is shared by the whole program; resetting it lets later tests, and
        // makeCamera, get the program's own backend.
        setCameraFactory(nullptr);
        AdminDbTest::TearDown();
    }
    void useCamera(bool device, bool fails)
    {
        // Every camera the program asks for is a new FakeCamera carrying these flags.
        setCameraFactory([device, fails] {
            auto c = std::make_unique<FakeCamera>();
            c->device = device;
            c->fails = fails;
            return c;
        });
    }
    // A small, partly transparent image written in the given format, returning its path.
    QString image(const QString &name, const char *format)
    {
        QImage img(8, 6, QImage::Format_ARGB32);
        // The alpha of 200 puts transparency into formats that keep it.
        img.fill(QColor(0, 128, 255, 200));
        const QString path = dir() + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir() + name);
        // The file is closed when f goes out of scope, after its name has been taken.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

TEST_F(PhotoTest, SavePicWritesAJpegOfEveryPictureAndNothingOfAnUnreadableFile)
{
    const struct {
        QString source;
        // A JPEG source is expected to be stored unchanged; the other formats are re-encoded.
        bool copied; // the JPEG itself, byte for byte
    } cases[] = {
        {image("a.bmp", "BMP"), false}, {write("a.gif", kGif), false},   {image("a.png", "PNG"), false},
        {image("b.PNG", "PNG"), false}, {image("a.jpg", "JPG"), true},    {image("b.jpeg", "JPG"), true},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The destinations are 1.jpg to 6.jpg, in the order of the cases.
        const QString dest = QStringLiteral("%1.jpg").arg(++n);
        // An empty string means the picture was saved.
        EXPECT_EQ(savePic(c.source, dest), "") << c.source.toStdString();
        // Reading the format from the content shows a JPEG was written, whatever the source's
        // extension or its case (b.PNG).
        QImageReader r(picturePath(dest));
        EXPECT_EQ(r.format(), "jpeg") << c.source.toStdString();
        EXPECT_FALSE(r.read().isNull());
        // Only the .jpg and .jpeg sources are compared byte for byte.
        if (c.copied) EXPECT_EQ(bytes(picturePath(dest)), bytes(c.source));
    }
    // An existing photo is replaced; an unreadable file changes nothing and says which file.
    const QByteArray before = bytes(picturePath("1.jpg"));
    // Text under a .png name, which no image reader accepts.
    const QString text = write("note.png", "not a picture");
    // The message names the unreadable file, and 1.jpg keeps the bytes the BMP gave it.
    EXPECT_EQ(savePic(text, "1.jpg"), unreadablePictureMessage(text));
    EXPECT_TRUE(unreadablePictureMessage(text).contains("note.png"));
    EXPECT_EQ(bytes(picturePath("1.jpg")), before);
    // A missing source gets the same message and creates no file.
    EXPECT_EQ(savePic(dir() + "missing.png", "9.jpg"), unreadablePictureMessage(dir() + "missing.png"));
    EXPECT_FALSE(QFile::exists(picturePath("9.jpg")));
    // A readable picture does replace an existing photo.
    EXPECT_EQ(savePic(image("c.png", "PNG"), "1.jpg"), "");
    EXPECT_NE(bytes(picturePath("1.jpg")), before);
    // No scratch file is left in the picture folder.
    EXPECT_FALSE(QFile::exists(picturePath("jxc.bmp")));

    // A code with path separators stays a file of the picture folder.
    for (const QString name : {QStringLiteral("../../evil.jpg"), QStringLiteral("A/1.jpg"), QStringLiteral("..\\x.jpg")}) {
        // Separators in the name never lead out of the picture folder.
        EXPECT_EQ(QFileInfo(picturePath(name)).absolutePath(), QDir(pictureDir()).absolutePath()) << name.toStdString();
        EXPECT_EQ(savePic(image("d.png", "PNG"), name), "") << name.toStdString();
        EXPECT_TRUE(QFile::exists(picturePath(name)));
    }
    // The name that climbs two folders up created nothing outside.
    EXPECT_FALSE(QFile::exists(pictureDir() + "../../evil.jpg"));
}

TEST_F(PhotoTest, CaptureDialogWithoutCameraReturnsTheExistingPhoto)
{
    // No camera, so btnGet is disabled.
    useCamera(false, false);
    dialogs.expect("F_Spxxgl_Pic", [](QDialog *d) {
        EXPECT_FALSE(ui::find<QPushButton>(d, "btnGet")->isEnabled());
        d->grab();
        ui::click(d, "btnExit");
    });
    // openForm yields the stored photo's path, or an empty string while the product has none.
    EXPECT_EQ(openForm("TF_Spxxgl_Pic", nullptr, QStringLiteral("1001")).toString(), "");

    // Stores a photo first, so the next openings have one to return.
    ASSERT_EQ(savePic(image("p.png", "PNG"), "1001.jpg"), "");
    const QByteArray stored = bytes(picturePath("1001.jpg"));
    // Leaving through btnExit and through btnSave without a new picture both return the existing
    // path.
    for (const char *button : {"btnExit", "btnSave"}) {
        dialogs.expect("F_Spxxgl_Pic", [button](QDialog *d) {
            d->grab();
            ui::click(d, button); // saving without a picture taken writes nothing
        });
        EXPECT_EQ(openForm("TF_Spxxgl_Pic", nullptr, QStringLiteral("1001")).toString(), picturePath("1001.jpg"));
    }
    // Neither way rewrote the stored file.
    EXPECT_EQ(bytes(picturePath("1001.jpg")), stored);
}

TEST_F(PhotoTest, CaptureTakesAndSavesAPicture)
{
    // A camera that is present but whose capture fails: the dialog shows kCameraFailed and saving
    // stores nothing.
    useCamera(true, true);
    dialogs.expect("F_Spxxgl_Pic", [this](QDialog *d) {
        boxes.expect(kCameraFailed);
        ui::click(d, "btnGet");
        ui::click(d, "btnSave");
    });
    // Nothing was saved, so there is no path and no file.
    EXPECT_EQ(openForm("TF_Spxxgl_Pic", nullptr, QStringLiteral("HY0001")).toString(), "");
    EXPECT_FALSE(QFile::exists(picturePath("HY0001.jpg")));

    // Now the capture succeeds, and saving writes the frame.
    useCamera(true, false);
    dialogs.expect("F_Spxxgl_Pic", [](QDialog *d) {
        ui::click(d, "btnGet");
        d->grab();
        ui::click(d, "btnSave");
    });
    EXPECT_EQ(openForm("TF_Spxxgl_Pic", nullptr, QStringLiteral("HY0001")).toString(), picturePath("HY0001.jpg"));
    QImageReader r(picturePath("HY0001.jpg"));
    EXPECT_EQ(r.format(), "jpeg");
    // The stored JPEG keeps the camera's 40x30 frame size.
    EXPECT_EQ(r.read().size(), QSize(40, 30));
}

TEST_F(PhotoTest, ViewerSaysWhenThereIsNoPicture)
{
    // The missing picture raises the message, and the viewer still opens.
    boxes.expect("图片不存在！");
    dialogs.expect("F_Spxxgl_Pic2", [](QDialog *d) {
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    // 404.jpg was never stored.
    openForm("TF_Spxxgl_Pic2", nullptr, QStringLiteral("404.jpg"));
    ASSERT_EQ(savePic(image("v.bmp", "BMP"), "405.jpg"), "");
    dialogs.expect("F_Spxxgl_Pic2", [](QDialog *d) {
        d->grab();
        ui::click(d, "btnExit");
    });
    // 405.jpg was saved from a BMP just above.
    openForm("TF_Spxxgl_Pic2", nullptr, QStringLiteral("405.jpg"));
    // The message expected for 404.jpg was consumed, and no further one came for 405.jpg.
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(CameraBackend, TheProgramsBackendAnswersWhetherACameraIsThere)
{
    // Whatever the machine has: asking must neither fail nor hang, the answer
    // holds, and a machine without any video device has no camera.
    auto camera = makeCamera();
    ASSERT_TRUE(camera);
    const bool has = camera->hasDevice();
    EXPECT_EQ(camera->hasDevice(), has);
    if (QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty()) EXPECT_FALSE(has);
}

TEST_F(PhotoTest, ACaptureWhileAddingWaitsUntilTheProductIsSaved)
{
    // The capture succeeds, so the add dialog has a picture to hold.
    useCamera(true, false);
    QDir().mkpath(pictureDir(true));
    // Another product's photo under the code typed first; the add must not overwrite it.
    QFile other(picturePath("X1.jpg"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another product's photo");
    other.close();
    dialogs.expect("F_Spxxgl_Add", [this](QDialog *d) {
        auto *e = static_cast<TF_Spxxgl_Add *>(d);
        ui::click(d, "btnClass");
        ASSERT_TRUE(e->classTree->selectSn("1000"));
        ui::click(d, "btnClassOK");
        ui::setText(d, "g_sn", "X1"); // a code the save will refuse
        dialogs.expect("F_Spxxgl_Pic", [](QDialog *p) {
            ui::click(p, "btnGet");
            ui::click(p, "btnSave");
        });
        // Taking a picture before the product is saved stores it as jxc.jpg, not under the typed
        // code.
        e->btnUpload->click();
        // Only the scratch file exists at this point.
        EXPECT_TRUE(QFile::exists(picturePath("jxc.jpg")));
        // The code finally saved is N1, not X1.
        ui::setText(d, "g_sn", "N1");
        ui::setText(d, "g_name", "纱布");
        ui::select(d, "ComDw", "盒");
        d->grab();
        // F5 saves the product and moves the held picture under its code.
        ui::key(d, Qt::Key_F5);
    });
    // Opening with "cgjh" makes the add dialog return the new product code.
    EXPECT_EQ(openForm("TF_Spxxgl_Add", nullptr, QStringLiteral("cgjh")).toString(), "N1");
    // The held picture became N1.jpg.
    EXPECT_EQ(QImageReader(picturePath("N1.jpg")).format(), "jpeg");
    // The scratch file was removed.
    EXPECT_FALSE(QFile::exists(picturePath("jxc.jpg")));
    // X1's photo still holds its own bytes.
    QFile kept(picturePath("X1.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "another product's photo");
}

TEST_F(PhotoTest, APhotoFollowsAChangedProductCode)
{
    // A product whose photo file already exists under P1.
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,gc_sn,gc_cid,g_zhxs) values ('P1','纱布','盒','1000',2,1)");
    QDir().mkpath(pictureDir(true));
    QFile photo(picturePath("P1.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
    photo.close();
    dialogs.expect("F_Spxxgl_Modi", [](QDialog *d) {
        ui::setText(d, "g_sn", "P2");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    // The modify dialog is built with the product's row id.
    TF_Spxxgl_Modi dlg(queryScalar("select id from jxc_goods where g_sn='P1'").toLongLong());
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    // Saving the new code renames the photo to match it and leaves no P1.jpg.
    EXPECT_TRUE(QFile::exists(picturePath("P2.jpg")));
    EXPECT_FALSE(QFile::exists(picturePath("P1.jpg")));
}

namespace {
// Double click on a photo place.
void doubleClick(QWidget *root, const QString &name) { QTest::mouseDClick(ui::find<QLabel>(root, name), Qt::LeftButton); }
// A picture place counts as showing a picture when its label holds a pixmap.
bool showsPicture(QWidget *root, const QString &name)
{
    return !ui::find<QLabel>(root, name)->pixmap().isNull();
}
} // namespace

TEST_F(PhotoTest, SupplierPhotosFromTheSupplierList)
{
    // No camera, so photos can come only from files.
    useCamera(false, false);
    // The left half is opaque red and the right half transparent, so saving has to flatten it.
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) clear.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(clear.save(dir() + "clear.png", "PNG"));
    const QString jpeg = image("p.jpg", "JPG");
    const QString text = write("note.png", "not a picture");

    dialogs.expect("F_Ghsgl", [&](QDialog *list) {
        // Ticking chkPic makes saving the new supplier open its photo dialog.
        dialogs.expect("F_Ghsgl_Add", [](QDialog *a) {
            ui::setText(a, "ghs_name", "照片供货商");
            ui::check(a, "chkPic", true); // 保存后设置图片
            ui::key(a, Qt::Key_F5);
        });
        // The photo dialog for the new supplier, with its three places filled by btnSave, btnSave2
        // and btnSave3.
        dialogs.expect("F_Cgjh_Pic", [&](QDialog *p) {
            EXPECT_FALSE(ui::find<QPushButton>(p, "btnGet")->isEnabled()); // no camera
            // clear.png goes to place 2 and the JPEG to place 1.
            for (const auto &[file, button] : {std::pair{dir() + "clear.png", "btnSave2"}, {jpeg, "btnSave"}}) {
                dialogs.expectFile(file);
                ui::click(p, "btnLl");
                // Choosing a file shows its path and a preview.
                EXPECT_EQ(ui::text(p, "tpic"), file);
                EXPECT_TRUE(showsPicture(p, "Image_Pic"));
                ui::click(p, button);
                // Saving clears the path and the preview, ready for the next choice.
                EXPECT_EQ(ui::text(p, "tpic"), "");
                EXPECT_FALSE(showsPicture(p, "Image_Pic"));
            }
            // Both saved places now show their pictures.
            EXPECT_TRUE(showsPicture(p, "Image_Pic1"));
            EXPECT_TRUE(showsPicture(p, "Image_Pic2"));
            // A text file named .png: savePic's message, nothing written.
            dialogs.expectFile(text);
            ui::click(p, "btnLl");
            // The unreadable file gets savePic's own message when saved into place 3.
            boxes.expect(unreadablePictureMessage(text));
            // No box is expected for the second click below, since the failed save left no
            // preview.
            ui::click(p, "btnSave3");
            EXPECT_FALSE(QFile::exists(picturePath("ghs100002_3.jpg")));
            ui::click(p, "btnSave3"); // nothing new in the preview: nothing happens
            EXPECT_FALSE(QFile::exists(picturePath("ghs100002_3.jpg")));
            p->grab();
            // 删除 clears the place without a question; its full view says it is gone.
            ui::click(p, "btnDele2");
            // Deleting place 2 asks nothing and empties it at once.
            EXPECT_FALSE(showsPicture(p, "Image_Pic2"));
            boxes.expect("图片不存在！");
            dialogs.expect("F_Cgjh_Pic2", [](QDialog *v) { ui::key(v, Qt::Key_Escape); });
            // Opening the emptied place brings the not-found message and then the viewer.
            doubleClick(p, "Image_Pic2");
            dialogs.expect("F_Cgjh_Pic2", [](QDialog *v) {
                EXPECT_TRUE(showsPicture(v, "image"));
                v->grab();
                ui::key(v, Qt::Key_Escape);
            });
            // Place 1's full view shows its picture.
            doubleClick(p, "Image_Pic1");
            ui::key(p, Qt::Key_Escape);
        });
        ui::click(list, "btn_Add");
        // The new supplier got code 100002, so its photos are named ghs100002_N.jpg.
        EXPECT_EQ(dmSet("Q_Ghsxx").text("ghs_sn"), "100002");

        // The viewer shows what is stored.
        dialogs.expect("F_Cgjh_PicView", [](QDialog *v) {
            EXPECT_TRUE(showsPicture(v, "Image_Pic1"));
            EXPECT_FALSE(showsPicture(v, "Image_Pic2"));
            EXPECT_FALSE(showsPicture(v, "Image_Pic3"));
            v->grab();
            ui::key(v, Qt::Key_Escape);
        });
        // The action works on the supplier just added.
        static_cast<TF_Ghsgl *>(list)->actPic->trigger();
        ui::key(list, Qt::Key_Escape);
    });
    openForm("TF_Ghsgl");
    // The JPEG was copied byte for byte into place 1.
    EXPECT_EQ(bytes(picturePath("ghs100002_1.jpg")), bytes(jpeg)); // a JPEG is copied as it is
    // Deleting place 2 also removed its file.
    EXPECT_FALSE(QFile::exists(picturePath("ghs100002_2.jpg")));
    // Only place 1's file is left in the folder, with no scratch file beside it.
    EXPECT_EQ(QDir(pictureDir()).entryList(QDir::Files), QStringList{"ghs100002_1.jpg"}); // no scratch file left
}

TEST_F(PhotoTest, DocumentPhotosFromTheCameraAndAFileAsJpeg)
{
    // Document photos are named after this key: key_1.jpg, key_2.jpg and so on.
    const QString key = "CJ26031510001";
    // The camera is present but fails, so btnGet is enabled yet nothing is captured.
    useCamera(true, true);
    dialogs.expect("F_Cgjh_Pic", [this](QDialog *p) {
        EXPECT_TRUE(ui::find<QPushButton>(p, "btnGet")->isEnabled());
        boxes.expect(kCameraFailed);
        ui::click(p, "btnGet");
        ui::click(p, "btnSave");
        ui::key(p, Qt::Key_Escape);
    });
    openForm("TF_Cgjh_Pic", nullptr, key);
    // btnSave had nothing to store.
    EXPECT_FALSE(QFile::exists(picturePath(key + "_1.jpg")));

    // A PNG with transparency becomes a JPEG on white; a photo taken after
    // choosing a file is what gets stored.
    QImage clear(20, 10, QImage::Format_ARGB32);
    // A fully transparent PNG.
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(dir() + "clear.png", "PNG"));
    // From here on the capture succeeds.
    useCamera(true, false);
    dialogs.expect("F_Cgjh_Pic", [this](QDialog *p) {
        dialogs.expectFile(dir() + "clear.png");
        ui::click(p, "btnLl");
        // The file goes to place 2.
        ui::click(p, "btnSave2");
        dialogs.expectFile(dir() + "clear.png");
        ui::click(p, "btnLl");
        // A capture taken after choosing a file replaces the choice and clears its path.
        ui::click(p, "btnGet");
        EXPECT_EQ(ui::text(p, "tpic"), "");
        p->grab();
        // Place 3 receives the camera frame, not the chosen file.
        ui::click(p, "btnSave3");
        ui::key(p, Qt::Key_Escape);
    });
    openForm("TF_Cgjh_Pic", nullptr, key);
    QImageReader png(picturePath(key + "_2.jpg"));
    EXPECT_EQ(png.format(), "jpeg");
    // Transparent pixels come out light because the image is flattened onto white.
    const QColor corner = png.read().pixelColor(0, 0);
    EXPECT_GT(corner.lightness(), 245); // transparency on white
    QImageReader shot(picturePath(key + "_3.jpg"));
    EXPECT_EQ(shot.format(), "jpeg");
    // The 40x30 size shows the frame came from the camera.
    EXPECT_EQ(shot.read().size(), QSize(40, 30)); // the camera's frame
}

TEST_F(PhotoTest, AKeysPhotosAreRenamedAndRemovedTogether)
{
    // Writes a photo straight into the picture folder, creating the folder if needed.
    const auto put = [this](const QString &name, const QByteArray &content) {
        QDir().mkpath(pictureDir(true));
        QFile f(picturePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    put("CJ1_1.jpg", "one");
    put("CJ1_3.jpg", "three");
    // CJ2's existing photos: one in a place CJ1 also has, one in a place CJ1 has not.
    put("CJ2_1.jpg", "left by an earlier CJ2");
    put("CJ2_2.jpg", "also left");
    // Only the places CJ1 has are moved, overwriting the same place under CJ2.
    renamePhotos("CJ1", "CJ2");
    EXPECT_EQ(bytes(picturePath("CJ2_1.jpg")), "one");
    // Place 2 keeps CJ2's own file because CJ1 had no photo there.
    EXPECT_EQ(bytes(picturePath("CJ2_2.jpg")), "also left"); // CJ1 had no second photo
    EXPECT_EQ(bytes(picturePath("CJ2_3.jpg")), "three");
    // None of CJ1's photo paths remain.
    for (const QString &f : photoFiles("CJ1")) EXPECT_FALSE(QFile::exists(f));
    // Renaming a key to itself must neither move nor delete its photos.
    renamePhotos("CJ2", "CJ2"); // the same number keeps them
    EXPECT_EQ(bytes(picturePath("CJ2_1.jpg")), "one");

    // A key with separators names files of the picture folder only.
    for (const QString &f : photoFiles("../x/y"))
        EXPECT_EQ(QFileInfo(f).absolutePath(), QDir(pictureDir()).absolutePath());
    // A deleted document's photos go once no header holds its number.
    execSql("insert into jxc_jhd (gl_djh,j_status) values ('CJ2',0)");
    // A jxc_jhd row still holds CJ2, so its photos stay.
    removeDocumentPhotos("jxc_jhd", "CJ2");
    EXPECT_TRUE(QFile::exists(picturePath("CJ2_1.jpg")));
    execSql("delete from jxc_jhd");
    // Once no header holds the number, every CJ2 photo is removed.
    removeDocumentPhotos("jxc_jhd", "CJ2");
    // The folder is empty: CJ1's photos were already moved and CJ2's now removed.
    EXPECT_TRUE(QDir(pictureDir()).entryList(QDir::Files).isEmpty());
}
