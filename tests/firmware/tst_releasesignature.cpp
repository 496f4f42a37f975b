// Release signatures: what verifies, everything that must not, the trusted
// keys, and agreement with the openssl command a vendor's pipeline may use.
#include "firmware/ReleaseSignature.h"
#include "firmware/ZelFirmware.h"
#include "platform/runtime/InfoDictionary.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kVersion = QStringLiteral("1.1-2.5-1.8");
const QString kSha256 = QStringLiteral("2a301d0a53c19339a10d0047b25c9da7e28be25fcb471f91002da3e185687a75");

// text with one bit of its first byte flipped; the same length.
QString flipFirstBit(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    bytes[0] = char(bytes[0] ^ 0x01);
    return QString::fromLatin1(bytes);
}

QString flipBitInBase64(const QString& base64, int byte)
{
    QByteArray raw = QByteArray::fromBase64(base64.toLatin1());
    raw[byte] = char(raw[byte] ^ 0x10);
    return QString::fromLatin1(raw.toBase64());
}

} // namespace

class TestReleaseSignature : public QObject {
    Q_OBJECT

    ReleaseSignature m_key;
    QString m_signature;

private slots:
    void initTestCase()
    {
        m_key = ReleaseSignature::generate();
        QVERIFY(m_key.isValid());
        QCOMPARE(m_key.publicKey().size(), ReleaseSignature::kPublicKeyLength);
        m_signature = m_key.sign(kVersion, kSha256);
        QCOMPARE(QByteArray::fromBase64(m_signature.toLatin1()).size(), ReleaseSignature::kSignatureLength);
    }

    void cleanup() { ReleaseSignature::forgetAddedKeys(); }

    void theSignedMessageIsVersionAndDigestUnderALabel()
    {
        QCOMPARE(ReleaseSignature::message(kVersion, kSha256),
            QByteArray("q3dart-release-v1\n1.1-2.5-1.8\n") + kSha256.toLatin1());
    }

    void onlyTheSignedReleaseVerifies_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<bool>("verifies");
        const QByteArray key = m_key.publicKey();
        QByteArray flippedKey = key;
        flippedKey[5] = char(flippedKey[5] ^ 0x04);
        const QString older = QStringLiteral("1.0-2.2-1.4");
        QTest::newRow("good") << key << kVersion << kSha256 << m_signature << true;
        QTest::newRow("wrong key") << ReleaseSignature::generate().publicKey() << kVersion << kSha256 << m_signature
                                   << false;
        QTest::newRow("one bit of the key") << flippedKey << kVersion << kSha256 << m_signature << false;
        QTest::newRow("one bit of the version") << key << flipFirstBit(kVersion) << kSha256 << m_signature << false;
        QTest::newRow("one bit of the digest") << key << kVersion << flipFirstBit(kSha256) << m_signature << false;
        QTest::newRow("one bit of the signature's R")
            << key << kVersion << kSha256 << flipBitInBase64(m_signature, 3) << false;
        QTest::newRow("one bit of the signature's S")
            << key << kVersion << kSha256 << flipBitInBase64(m_signature, 40) << false;
        // Rollback by relabelling: an older release's signature offered for a newer version, and back.
        QTest::newRow("another version's signature")
            << key << kVersion << kSha256 << m_key.sign(older, kSha256) << false;
        QTest::newRow("relabelled as another version") << key << older << kSha256 << m_signature << false;
        QTest::newRow("another archive's signature")
            << key << kVersion << kSha256 << m_key.sign(kVersion, QString(64, QLatin1Char('0'))) << false;
        QTest::newRow("digest in upper case") << key << kVersion << kSha256.toUpper() << m_signature << false;
        QTest::newRow("digest too short") << key << kVersion << kSha256.left(63) << m_signature << false;
        QTest::newRow("base64 garbage") << key << kVersion << kSha256 << QStringLiteral("!!not*base64 at all##")
                                        << false;
        QTest::newRow("base64 with text around it")
            << key << kVersion << kSha256 << (m_signature + QStringLiteral(" x")) << false;
        QTest::newRow("signature too short")
            << key << kVersion << kSha256 << QString::fromLatin1(QByteArray(63, 'a').toBase64()) << false;
        QTest::newRow("signature too long")
            << key << kVersion << kSha256
            << QString::fromLatin1(QByteArray::fromBase64(m_signature.toLatin1()).append('\0').toBase64()) << false;
        QTest::newRow("empty signature") << key << kVersion << kSha256 << QString() << false;
        QTest::newRow("key of 31 bytes") << key.left(31) << kVersion << kSha256 << m_signature << false;
        QTest::newRow("key of 33 bytes") << (key + '\0') << kVersion << kSha256 << m_signature << false;
        QTest::newRow("no key") << QByteArray() << kVersion << kSha256 << m_signature << false;
    }

    void onlyTheSignedReleaseVerifies()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, version);
        QFETCH(QString, sha256);
        QFETCH(QString, signature);
        QFETCH(bool, verifies);
        QCOMPARE(ReleaseSignature::verify(key, version, sha256, signature), verifies);
    }

    void trustedKeysDecideTheStatusOfARelease()
    {
        ZelFirmware release;
        release.version = kVersion;
        release.path = QStringLiteral("http://127.0.0.1/releases/x.zip");
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Unsigned);
        release.sha256 = kSha256;
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Unsigned); // no sig
        release.signature = m_signature;
        QVERIFY(!ReleaseSignature::hasTrustedKeys()); // the bundled dictionary trusts none
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Unchecked);

        const ReleaseSignature other = ReleaseSignature::generate();
        QVERIFY(ReleaseSignature::addTrustedKey(other.publicKeyBase64()));
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Invalid);
        // Any one trusted key that verifies is enough.
        QVERIFY(ReleaseSignature::addTrustedKey(m_key.publicKeyBase64()));
        QVERIFY(ReleaseSignature::addTrustedKey(m_key.publicKeyBase64())); // once is enough
        QCOMPARE(ReleaseSignature::trustedKeys().size(), 2);
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Verified);
        release.version = QStringLiteral("1.0-2.2-1.4");
        QCOMPARE(ReleaseSignature::status(release), ReleaseSignature::Status::Invalid);

        ReleaseSignature::forgetAddedKeys();
        QVERIFY(!ReleaseSignature::hasTrustedKeys());
    }

    void theInformationDictionaryNamesTrustedKeys()
    {
        const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Q3DartReleaseKeys</key><array>"
                               "<string>"
            + m_key.publicKeyBase64().toLatin1()
            + "</string>"
              "<string>"
            + QByteArray(31, 'k').toBase64()
            + "</string>"
              "<string>garbage!</string><integer>7</integer>"
              "<string>"
            + m_key.publicKeyBase64().toLatin1()
            + "</string>"
              "</array></dict></plist>";
        QVariantMap info;
        QVERIFY(InfoDictionary::parse(xml, &info));
        QCOMPARE(ReleaseSignature::keysFromInfo(info.value(ReleaseSignature::kTrustedKeysInfoKey)),
            QList<QByteArray> { m_key.publicKey() });
        QVERIFY(ReleaseSignature::keysFromInfo(QVariant(m_key.publicKeyBase64())).isEmpty()); // a text, not an array
        QVERIFY(ReleaseSignature::keysFromInfo(QVariant()).isEmpty());
    }

    void aKeyToTrustMustBeARawPublicKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("31 bytes") << QString::fromLatin1(QByteArray(31, 'k').toBase64());
        QTest::newRow("33 bytes") << QString::fromLatin1(QByteArray(33, 'k').toBase64());
        QTest::newRow("base64 garbage") << QStringLiteral("not a key!");
        QTest::newRow("empty") << QString();
        QTest::newRow("a PEM public key") << QStringLiteral("-----BEGIN PUBLIC KEY-----");
    }

    void aKeyToTrustMustBeARawPublicKey()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!ReleaseSignature::addTrustedKey(text, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!ReleaseSignature::hasTrustedKeys());
    }

    void aKeyFileIsTheOwnersAloneAndNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("release.pem"));
        QVERIFY(m_key.writePrivateKey(path));
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const ReleaseSignature read = ReleaseSignature::fromPrivateKeyFile(path);
        QVERIFY(read.isValid());
        QCOMPARE(read.publicKey(), m_key.publicKey());
        QCOMPARE(read.sign(kVersion, kSha256), m_signature); // Ed25519 signs deterministically

        QString error;
        QVERIFY(!ReleaseSignature::generate().writePrivateKey(path, &error));
        QCOMPARE(ReleaseSignature::fromPrivateKeyFile(path).publicKey(), m_key.publicKey());

        QFile notAKey(dir.filePath(QStringLiteral("other.pem")));
        QVERIFY(notAKey.open(QIODevice::WriteOnly));
        notAKey.write("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
        notAKey.close();
        QVERIFY(!ReleaseSignature::fromPrivateKeyFile(notAKey.fileName(), &error).isValid());
        QVERIFY(!ReleaseSignature::fromPrivateKeyFile(dir.filePath(QStringLiteral("missing.pem")), &error).isValid());
        QVERIFY(ReleaseSignature().sign(kVersion, kSha256).isEmpty()); // no key, no signature
    }

    // The README's commands: a signature made by openssl verifies here, and
    // one made here verifies with openssl.
    void theOpensslCommandAgrees()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("no openssl command");
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QVERIFY(m_key.writePrivateKey(key));
        QFile message(dir.filePath(QStringLiteral("message")));
        QVERIFY(message.open(QIODevice::WriteOnly));
        message.write(ReleaseSignature::message(kVersion, kSha256));
        message.close();
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(openssl, args);
            return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                ? p.readAllStandardOutput()
                : QByteArray();
        };
        const QByteArray signature = run({ QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-inkey"),
            key, QStringLiteral("-rawin"), QStringLiteral("-in"), message.fileName() });
        QCOMPARE(signature.size(), ReleaseSignature::kSignatureLength);
        QVERIFY(
            ReleaseSignature::verify(m_key.publicKey(), kVersion, kSha256, QString::fromLatin1(signature.toBase64())));

        QFile sig(dir.filePath(QStringLiteral("sig")));
        QVERIFY(sig.open(QIODevice::WriteOnly));
        sig.write(QByteArray::fromBase64(m_signature.toLatin1()));
        sig.close();
        const QString pub = dir.filePath(QStringLiteral("pub.pem"));
        run({ QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"), QStringLiteral("-out"),
            pub });
        QVERIFY(QFile::exists(pub));
        const QByteArray verified = run({ QStringLiteral("pkeyutl"), QStringLiteral("-verify"),
            QStringLiteral("-pubin"), QStringLiteral("-inkey"), pub, QStringLiteral("-rawin"), QStringLiteral("-in"),
            message.fileName(), QStringLiteral("-sigfile"), sig.fileName() });
        QVERIFY2(verified.contains("Verified"), verified.constData());
    }
};

QTEST_GUILESS_MAIN(TestReleaseSignature)
#include "tst_releasesignature.moc"
