// The pictures embedded in the library: counts, exact pixel sizes, stored
// in 24-bit colour, and no two alike within a set.
#include <QFile>
#include <QTest>
#include <QtEndian>

#include "host_fixture.h"

namespace {

struct SetTruth {
    const char* name;
    int set;
    int count;
    int width;
    int height;
};

constexpr SetTruth kSets[] = {
    {"ship types", 0, 25, 136, 104},
    {"portraits", 1, 120, 72, 88},
    {"items", 2, 100, 56, 56},
    {"figureheads", 3, 11, 56, 56},
};

int expectedWidth(const SetTruth& s, int number) {
    return s.set == 1 && (number == 8 || number == 25) ? 71 : s.width;
}

// What the PNG header says: width, height, bit depth, colour type.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = -1;
};

bool readPngHeader(const QByteArray& bytes, PngHeader* header) {
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 33 || !bytes.startsWith(kSignature) || bytes.mid(12, 4) != "IHDR")
        return false;
    const auto* ihdr = reinterpret_cast<const uchar*>(bytes.constData()) + 16;
    header->width = qFromBigEndian<quint32>(ihdr);
    header->height = qFromBigEndian<quint32>(ihdr + 4);
    header->bitDepth = ihdr[8];
    header->colourType = ihdr[9];
    return true;
}

constexpr int kPngTrueColour = 2;  // RGB, no alpha, no palette

}  // namespace

class TestPictureSets : public QObject {
    Q_OBJECT

private:
    // The resources come with the library; creating one control loads it.
    fixture::HostedControl hc_;

private slots:
    void initTestCase() {
        component::setLibraryDir(QStringLiteral(PICTARIUM_LIBRARY_DIR));
        QString error;
        hc_ = fixture::makeHostedControl(&error);
        QVERIFY2(hc_.host, qPrintable(error));
    }

    void everyPicture_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSets)); ++i) QTest::newRow(kSets[i].name) << i;
    }
    void everyPicture() {
        QFETCH(int, index);
        const SetTruth& s = kSets[index];
        QList<QImage> seen;
        for (int n = 0; n < s.count; ++n) {
            const QString path = prj_vtx_img::pictureResource(s.set, n);
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            PngHeader header;
            QVERIFY2(readPngHeader(file.readAll(), &header), qPrintable(path));
            QCOMPARE(int(header.width), expectedWidth(s, n));
            QCOMPARE(int(header.height), s.height);
            QCOMPARE(header.bitDepth, 8);
            QCOMPARE(header.colourType, kPngTrueColour);

            const QImage image(path);
            QCOMPARE(image.size(), QSize(expectedWidth(s, n), s.height));
            for (int earlier = 0; earlier < seen.size(); ++earlier)
                QVERIFY2(seen[earlier] != image,
                         qPrintable(QStringLiteral("%1 equals number %2").arg(path).arg(earlier)));
            seen.append(image);
        }
        // Nothing beyond the set's last number.
        QVERIFY(!QFile::exists(prj_vtx_img::pictureResource(s.set, s.count)));
    }

    // The control draws each picture as stored, at its natural size.
    void controlDrawsEveryPicture() {
        for (const SetTruth& s : kSets) {
            for (int n = 0; n < s.count; ++n) {
                QVERIFY(pictarium::Image_Load(hc_.host, s.set, n));
                QCOMPARE(fixture::rendered(hc_.host), fixture::embedded(s.set, n));
            }
        }
    }
};

QTEST_MAIN(TestPictureSets)
#include "tst_picture_sets.moc"
