// Converts the Chantler (NIST FFAST) anomalous scattering factors of
// xraydb's database into the compact table the program carries as a
// resource: per element its symbol and, for each tabulated energy, the
// energy (eV), f' and f'' as 32-bit floats. Run at build time, so that the
// program neither reads the database nor downloads anything when it runs.
//
// usage: kirondel_chantler_pack xraydb.sqlite chantler.bin
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "model/physics/ChantlerFormat.h"

namespace {

QJsonArray numbers(const QVariant& text)
{
    return QJsonDocument::fromJson(text.toString().toUtf8()).array();
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kirondel_chantler_pack xraydb.sqlite chantler.bin\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], qPrintable(db.lastError().text()));
        return 1;
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT id, element, energy, f1, f2 FROM Chantler ORDER BY id"))) {
        std::fprintf(stderr, "no Chantler table: %s\n", qPrintable(query.lastError().text()));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    QDataStream stream(&out);
    ChantlerFormat::prepare(stream);
    stream << ChantlerFormat::kMagic << ChantlerFormat::kVersion;
    int elements = 0;
    while (query.next()) {
        const QJsonArray energy = numbers(query.value(2));
        const QJsonArray f1 = numbers(query.value(3));
        const QJsonArray f2 = numbers(query.value(4));
        if (energy.isEmpty() || energy.size() != f1.size() || energy.size() != f2.size()) {
            std::fprintf(stderr, "element %s: columns of unequal length\n", qPrintable(query.value(1).toString()));
            return 1;
        }
        // The atomic number is the row's id (1 for H to 92 for U).
        stream << static_cast<qint32>(query.value(0).toInt()) << query.value(1).toString()
               << static_cast<quint32>(energy.size());
        for (qsizetype i = 0; i < energy.size(); ++i)
            stream << static_cast<float>(energy[i].toDouble()) << static_cast<float>(f1[i].toDouble())
                   << static_cast<float>(f2[i].toDouble());
        ++elements;
    }
    stream << static_cast<qint32>(0); // the end
    if (elements != 92) {
        std::fprintf(stderr, "expected the 92 elements H to U, found %d\n", elements);
        return 1;
    }
    return stream.status() == QDataStream::Ok ? 0 : 1;
}
