#include "document/exchange/questionexchange.h"
#include "pictures/gifpicture.h"
#include "pictures/jpegpicture.h"
#include "pictures/pcx/pcx.h"
#include "pictures/picture.h"
#include "pictures/picturecontent.h"
#include "pictures/webpictures.h"

#include "pictures/picturetestdata.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// What a Moodle XML export embeds: the pictures a questionnaire names, and nothing else that a
// picture line can name.
class TestExportPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onlyPicturesAreEmbedded_data();
    void onlyPicturesAreEmbedded();
    void embeddedPicturesStayWithinTheBound();
    void unshownKindsGoAsPng_data();
    void unshownKindsGoAsPng();

private:
    PictureRegistry m_registry{testDrawingConversion()};
};

namespace {

// A literal with its NUL bytes.
template <qsizetype N>
QByteArray raw(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray padded(QByteArray start, int size)
{
    start.append(QByteArray(std::max(0, size - int(start.size())), '\0'));
    return start;
}

QByteArray at(QByteArray bytes, int offset, const QByteArray &field)
{
    bytes.replace(offset, field.size(), field);
    return bytes;
}

QStringList questionWithPicture(const QString &picture)
{
    return {"<BLOC0000>", "TITLE Quelle image ?", "PICTURE " + picture, "REP1 a", "REP2 b", "REP3 ", "REP4 ",
            "REP5 ", "REPONSE 1", "</BLOC0000>"};
}

const QByteArray Png = padded("\x89PNG\r\n\x1A\n", 64);

} // namespace

void TestExportPictures::initTestCase()
{
    registerJpegFormats(m_registry, 24);
    registerGifFormat(m_registry);
    registerPcx(m_registry);
    registerWebFormats(m_registry);
}

void TestExportPictures::onlyPicturesAreEmbedded_data()
{
    QTest::addColumn<QString>("name");      // made in a fresh folder; the picture line names it
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("special");   // "fifo", "device", "folder", "sparse", "outside" or empty
    QTest::addColumn<QString>("reason");    // why it stays out; empty when it is embedded

    const QByteArray pcx = at(at(padded("\x0A\x05\x01\x08", 128), 65, "\x01"), 68, "\x01");
    const QByteArray emf = at(padded(raw("\x01\0\0\0"), 88), 40, " EMF");
    QTest::newRow("BMP") << "a.bmp" << padded(at(padded("BM", 18), 14, raw("\x28\0\0\0")), 60) << "" << "";
    QTest::newRow("ICO") << "a.ico" << padded(raw("\0\0\x01\0\x01\0"), 40) << "" << "";
    QTest::newRow("GIF") << "a.gif" << padded(raw("GIF89a\x01\0\x01\0"), 20) << "" << "";
    QTest::newRow("JPEG, upper-case extension") << "A.JPG" << padded("\xFF\xD8\xFF\xE0", 20) << "" << "";
    QTest::newRow("PNG") << "a.png" << Png << "" << "";
    QTest::newRow("PCX") << "a.pcx" << pcx << "" << "";
    QTest::newRow("placeable WMF") << "a.wmf" << padded("\xD7\xCD\xC6\x9A", 60) << "" << "";
    QTest::newRow("EMF") << "a.emf" << emf << "" << "";
    QTest::newRow("SVG after a declaration and a comment")
        << "a.svg" << QByteArray("<?xml version=\"1.0\"?>\n<!-- dessin -->\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
        << "" << "";
    QTest::newRow("WebP") << "a.webp" << padded(raw("RIFF\x10\0\0\0WEBPVP8 "), 30) << "" << "";

    QTest::newRow("private key, no extension") << "id_rsa" << QByteArray("-----BEGIN OPENSSH PRIVATE KEY-----\n")
                                                << "" << "Extension de fichier graphique inconnue (.)";
    QTest::newRow("text file named as a picture") << "passwd.png" << QByteArray("root:x:0:0:root:/root:/bin/bash\n")
                                                  << "" << "n'est pas celui d'une image PNG";
    QTest::newRow("HTML named as a drawing") << "page.svg" << QByteArray("<html><body>secret</body></html>") << ""
                                             << "n'est pas celui d'une image SVG";
    QTest::newRow("text starting like a bitmap") << "notes.bmp" << QByteArray("BMW et Renault : comparatif\n") << ""
                                                 << "n'est pas celui d'une image BMP";
    QTest::newRow("PCX bytes named as a GIF") << "a.gif" << pcx << "" << "n'est pas celui d'une image GIF";
    QTest::newRow("empty file") << "vide.png" << QByteArray() << "" << "n'est pas celui d'une image PNG";
    QTest::newRow("relative path out of the folder") << "secret.png" << QByteArray("mot de passe") << "outside"
                                                     << "n'est pas celui d'une image PNG";
    QTest::newRow("700 MB") << "enorme.png" << Png << "sparse" << "trop volumineux pour une image (plus de 256 Mo)";
    QTest::newRow("folder") << "dossier.png" << QByteArray() << "folder" << "n'est pas un fichier ordinaire";
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO: never opened, nothing waits") << "tube.png" << QByteArray() << "fifo"
                                                       << "n'est pas un fichier ordinaire";
    QTest::newRow("link to a device") << "zero.bmp" << QByteArray() << "device" << "n'est pas un fichier ordinaire";
#endif
}

void TestExportPictures::onlyPicturesAreEmbedded()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, special);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QString pictureLine = path;
    QString pictureFolder = folder.path();
    if (special == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(name));
#ifdef Q_OS_UNIX
    } else if (special == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (special == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
#endif
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        // Holes: the file takes no room on the disk, but reading it would take 700 MB.
        if (special == QLatin1String("sparse"))
            QVERIFY(file.resize(qint64(700) << 20));
    }
    if (special == QLatin1String("outside")) {
        pictureFolder = folder.filePath(QStringLiteral("questionnaires"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("questionnaires")));
        pictureLine = QStringLiteral("../") + name;
    }

    const QuestionExchange::Exported exported = QuestionExchange::exportQuestions(
        questionWithPicture(pictureLine), QuestionExchange::Format::MoodleXml, pictureFolder,
        [this](const QString &picture) { return readPictureAsIs(m_registry, picture); });
    QCOMPARE(exported.report.done, 1);
    const QString notes = exported.report.notes.join(QLatin1Char('\n'));
    if (reason.isEmpty()) {
        QVERIFY2(exported.bytes.contains(content.toBase64()), qPrintable(notes));
        QVERIFY(exported.bytes.contains("<file name=\"" + QFileInfo(name).fileName().toUtf8() + "\""));
        return;
    }
    QVERIFY(!exported.bytes.contains("<file"));
    QVERIFY(!exported.bytes.contains("<img"));
    QCOMPARE(exported.report.notes.size(), 1);
    QVERIFY2(notes.startsWith(QStringLiteral("Question 1 : l'image %1 n'est pas exportée. ").arg(pictureLine)),
             qPrintable(notes));
    QVERIFY2(notes.contains(reason), qPrintable(notes));
}

// All pictures together stay within what the program reads back: the one that would pass the
// bound is left out before it is read.
void TestExportPictures::embeddedPicturesStayWithinTheBound()
{
    QTemporaryDir folder;
    QFile small(folder.filePath(QStringLiteral("petite.png")));
    QVERIFY(small.open(QIODevice::WriteOnly) && small.write(Png) == Png.size());
    small.close();
    QFile large(folder.filePath(QStringLiteral("grande.png")));
    QVERIFY(large.open(QIODevice::WriteOnly) && large.write(Png) == Png.size());
    QVERIFY(large.resize(Picture::MaxFileSize - 16));
    large.close();

    QStringList lines = questionWithPicture(QStringLiteral("petite.png"));
    QStringList second = questionWithPicture(QStringLiteral("grande.png"));
    second.replaceInStrings(QStringLiteral("BLOC0000"), QStringLiteral("BLOC0001"));
    lines += second;
    int read = 0;
    const QuestionExchange::Exported exported = QuestionExchange::exportQuestions(
        lines, QuestionExchange::Format::MoodleXml, folder.path(), [&](const QString &picture) {
            ++read;
            return readPictureAsIs(m_registry, picture);
        });
    QCOMPARE(exported.report.done, 2);
    QCOMPARE(read, 1);
    QCOMPARE(exported.bytes.count("<file"), 1);
    QCOMPARE(exported.report.notes,
             QStringList{"Question 2 : l'image grande.png n'est pas exportée. Avec elle, les images du fichier "
                         "dépasseraient 256 Mo."});
}

// A browser shows neither PCX nor metafiles: the export draws them into a PNG, as the sheet
// draws them, and names it after the picture.
void TestExportPictures::unshownKindsGoAsPng_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("embeddedName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage>("pixels"); // what the PNG holds, when it is known

    QImage colours(3, 2, QImage::Format_RGB32);
    const QList<QRgb> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808040};
    for (int i = 0; i < int(pixels.size()); ++i)
        colours.setPixel(i % 3, i / 3, pixels.at(i));
    TPCX pcx(24);
    pcx.assign(colours);
    QByteArray pcxBytes;
    QBuffer buffer(&pcxBytes);
    buffer.open(QIODevice::WriteOnly);
    pcx.saveToStream(buffer);
    QTest::newRow("PCX") << "carte.pcx" << pcxBytes << "carte.png" << QSize(3, 2) << colours;
    QTest::newRow("WMF") << "schéma.wmf" << sampleBytes(QStringLiteral("drawing.wmf")) << "schéma.png" << QSize(192, 96)
                         << QImage();
    QTest::newRow("EMF, upper-case extension") << "plan.EMF" << sampleBytes(QStringLiteral("drawing.emf")) << "plan.png"
                                               << QSize(192, 96) << QImage();
}

void TestExportPictures::unshownKindsGoAsPng()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, embeddedName);
    QFETCH(QSize, size);
    QFETCH(QImage, pixels);
    QVERIFY(!content.isEmpty());
    QTemporaryDir folder;
    const QString path = writeTestFile(folder, name, content);
    const QuestionExchange::Exported exported = QuestionExchange::exportQuestions(
        questionWithPicture(path), QuestionExchange::Format::MoodleXml, folder.path(),
        [this](const QString &picture) { return readPictureForWeb(m_registry, picture); });
    QCOMPARE(exported.report.notes, QStringList());

    const QString xml = QString::fromUtf8(exported.bytes);
    const QRegularExpressionMatch file =
        QRegularExpression(QStringLiteral("<file name=\"([^\"]*)\"[^>]*>([^<]*)</file>")).match(xml);
    QVERIFY2(file.hasMatch(), qPrintable(xml));
    QCOMPARE(file.captured(1), embeddedName);
    QVERIFY(xml.contains(QStringLiteral("@@PLUGINFILE@@/") + QString::fromLatin1(QUrl::toPercentEncoding(embeddedName))));
    const QByteArray png = QByteArray::fromBase64(file.captured(2).toLatin1());
    QVERIFY(png.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), size);
    if (!pixels.isNull())
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), pixels);
}

QTEST_MAIN(TestExportPictures)
#include "tst_exportpictures.moc"
