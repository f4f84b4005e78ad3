#include "document/classsettings.h"
#include "document/exchange/importchooser.h"
#include "document/exchange/questionmapping.h"
#include "document/memorysheet.h"
#include "document/qcmfile.h"
#include "document/questionnairefile.h"
#include "document/questionstore.h"
#include "pictures/picturecontent.h"
#include "platform/errorguard.h"
#include "platform/scriptedfiledialogs.h"
#include "platform/scriptedmessageboxes.h"
#include "platform/scriptedprogress.h"

#include <QtTest>

// Import and export as the "Fichier" menu runs them: scripted dialogs and boxes, no window.
class TestExchangeFlows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void import_data();
    void import();
    void importChoices_data();
    void importChoices();
    void importAsksToSaveChangesFirst();
    void stoppedImportChangesNothing();
    void exportQuestions_data();
    void exportQuestions();
    void exportNeverReplacesTheQuestionnaire();
    void exportSaysWhichPicturesStayedOut();
};

Q_DECLARE_METATYPE(std::optional<ImportChoice>)

namespace {

// Answers as scripted, and remembers what it was shown.
struct ScriptedChooser : ImportChooser
{
    std::optional<ImportChoice> answer = ImportChoice();
    int asked = 0;
    QStringList entries;
    bool canAppend = false;

    std::optional<ImportChoice> choose(const QList<QuestionExchange::FoundCategory> &categories, bool append) override
    {
        ++asked;
        // A list of categories only when there are several to choose from.
        entries = categories.size() > 1 ? categoryEntries(categories) : QStringList();
        canAppend = append;
        return answer;
    }
};

struct Flows
{
    MemorySheet sheet;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    ScriptedProgress progress;
    QuestionStore store{sheet, boxes};
    ScriptedChooser chooser;
    PictureRegistry pictures;
    QuestionnaireFile file{store, boxes, dialogs, [this](const QString &path) { return readPictureAsIs(pictures, path); }, progress};
    QTemporaryDir dir;
    QString startFolder = QDir::currentPath();

    ~Flows() { QDir::setCurrent(startFolder); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write a test file");
        return out.fileName();
    }
    bool run(bool (QuestionnaireFile::*command)())
    {
        bool done = false;
        runGuarded(boxes, [&] { done = (file.*command)(); });
        return done;
    }
    bool import()
    {
        bool done = false;
        runGuarded(boxes, [&] { done = file.importQuestions(chooser); });
        return done;
    }
    void loadCapitals()
    {
        store.Charge(QStringLiteral(NELO_EXAMPLES "/capitales.qcm"));
    }
};

} // namespace

void TestExchangeFlows::import_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("summary");
    QTest::newRow("GIFT with a true/false question")
        << QByteArray("Capitale ? {=Paris ~Lyon}\n\nVrai ? {T}\n\nFleuve ? {~Loire =Seine}\n") << true << 2
        << "2 questions importées ; 1 ignorées\nQuestion 2 (« Vrai ? {T} ») : question vrai/faux";
    QTest::newRow("nothing to take: the questionnaire stays") << QByteArray("Vrai ? {T}\n") << false << 12
                                                              << "0 questions importées ; 1 ignorées";
    QTest::newRow("broken XML: the questionnaire stays") << QByteArray("<quiz><question>") << false << 12
                                                         << "Fichier Moodle XML incomplet";
}

void TestExchangeFlows::import()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, done);
    QFETCH(int, questions);
    QFETCH(QString, summary);
    Flows flows;
    flows.loadCapitals();
    flows.dialogs.script(flows.write(QStringLiteral("questions.gift"), bytes));
    QCOMPARE(flows.import(), done);
    QCOMPARE(flows.store.QuestionCount(), questions);
    const QString shown = flows.boxes.lastText() + QLatin1Char('\n') + flows.boxes.lastDetails();
    QVERIFY2(shown.startsWith(summary), qPrintable(shown));
    QCOMPARE(flows.boxes.unexpected(), 0);
    if (done) {
        // A new questionnaire, unnamed and unsaved, showing its first question.
        QVERIFY(flows.file.CurrentFileName().isEmpty());
        QVERIFY(flows.store.DocumentModified());
        QCOMPARE(flows.sheet.shown.title, QStringLiteral("Capitale ?"));
        QCOMPARE(flows.sheet.shown.rightAnswer, 1);
    }
}

// Where the questions go, and which of them: asked once the file is read, when there is a
// choice to make.
void TestExchangeFlows::importChoices_data()
{
    QTest::addColumn<bool>("openCapitals");   // else a new, empty questionnaire
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<ImportChoice>>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("entries"); // the categories the chooser listed
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("shown");            // the question on the sheet
    QTest::addColumn<QString>("title");
    const QByteArray two = "Capitale ? {=Paris ~Lyon}\n\nFleuve ? {~Loire =Seine}\n";
    const QByteArray categories = "$CATEGORY: $course$/top/Géo\n\nCapitale ? {=Paris ~Lyon}\n\nFleuve ? {=Seine ~Loire}\n\n"
                                  "$CATEGORY: $course$/top/Histoire\n\nRoi ? {=Louis ~Jean}\n";
    const QStringList listed = {"Toutes les catégories (3 questions)", "Géo (2 questions)", "Histoire (1 question)"};
    QTest::newRow("added after the open questions")
        << true << two << std::optional<ImportChoice>(ImportChoice{true, std::nullopt}) << true << QStringList() << 14
        << 12 << "Capitale ?";
    QTest::newRow("one category as a new questionnaire")
        << false << categories << std::optional<ImportChoice>(ImportChoice{false, QStringLiteral("$course$/top/Géo")})
        << true << listed << 2 << 0 << "Capitale ?";
    QTest::newRow("cancelled: nothing changes") << true << two << std::optional<ImportChoice>() << true << QStringList()
                                                << 12 << 0 << "Quelle est la capitale de la France ?";
    QTest::newRow("nothing to choose: not asked") << false << two << std::optional<ImportChoice>() << false
                                                  << QStringList() << 2 << 0 << "Capitale ?";
}

void TestExchangeFlows::importChoices()
{
    QFETCH(bool, openCapitals);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<ImportChoice>, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, entries);
    QFETCH(int, questions);
    QFETCH(int, shown);
    QFETCH(QString, title);
    Flows flows;
    if (openCapitals)
        QVERIFY(flows.file.openNamed(flows.write(QStringLiteral("capitales.qcm"),
                                                 QcmFile::read(QStringLiteral(NELO_EXAMPLES "/capitales.qcm")))));
    const QString name = flows.file.CurrentFileName();
    flows.chooser.answer = answer;
    flows.dialogs.script(flows.write(QStringLiteral("questions.gift"), bytes));
    const bool expectDone = questions != 12 || !openCapitals;
    QCOMPARE(flows.import(), expectDone);
    QCOMPARE(flows.chooser.asked, asked ? 1 : 0);
    QCOMPARE(flows.chooser.entries, entries);
    QCOMPARE(flows.chooser.canAppend, openCapitals);
    QCOMPARE(flows.store.QuestionCount(), questions);
    QCOMPARE(flows.store.CurrentQuestion(), shown);
    QCOMPARE(flows.sheet.shown.title, title);
    QCOMPARE(flows.boxes.unexpected(), 0);
    if (answer && answer->append) {
        // Added to the questionnaire that has its name still, in one command that can be taken back.
        QCOMPARE(flows.file.CurrentFileName(), name);
        QVERIFY(flows.store.DocumentModified());
        QVERIFY(flows.store.canUndo());
        flows.store.Annuler();
        QCOMPARE(flows.store.QuestionCount(), 12);
    } else if (expectDone) {
        QVERIFY(flows.file.CurrentFileName().isEmpty());
    } else {
        QCOMPARE(flows.file.CurrentFileName(), name);
        QVERIFY(!flows.store.DocumentModified());
    }
}

void TestExchangeFlows::importAsksToSaveChangesFirst()
{
    Flows flows;
    flows.loadCapitals();
    flows.store.SheetEdited();
    flows.dialogs.script(flows.write(QStringLiteral("questions.gift"), "Capitale ? {=Paris ~Lyon}\n"));
    flows.boxes.script(MessageAnswer::Cancel);
    QVERIFY(!flows.import());
    QCOMPARE(flows.boxes.shown().size(), 1);
    QCOMPARE(flows.boxes.shown().first().buttons, MessageButtons::YesNoCancel);
    QCOMPARE(flows.store.QuestionCount(), 12);
}

void TestExchangeFlows::stoppedImportChangesNothing()
{
    Flows flows;
    flows.loadCapitals();
    const QString name = flows.file.CurrentFileName();
    flows.dialogs.script(flows.write(QStringLiteral("questions.gift"), "Capitale ? {=Paris ~Lyon}\n\nFleuve ? {=Seine ~Loire}"));
    flows.progress.stopAfter(2);
    QVERIFY(!flows.import());
    QCOMPARE(flows.boxes.lastText(), QStringLiteral("Importation annulée : le questionnaire n'a pas changé."));
    QCOMPARE(flows.boxes.shown().constLast().icon, MessageIcon::Information);
    QCOMPARE(flows.store.QuestionCount(), 12);
    QVERIFY(!flows.store.DocumentModified());
    QCOMPARE(flows.file.CurrentFileName(), name);
}

void TestExchangeFlows::exportQuestions_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    // The questionnaire on the sheet has no file name here: the category takes the exported file's.
    QTest::newRow("GIFT, suffix added, category named after the file")
        << 0 << "quiz" << "quiz.gift" << QByteArray("$CATEGORY: $course$/top/quiz\n\n// image : drapeau-france.bmp\n");
    QTest::newRow("Aiken keeps the typed suffix") << 1 << "quiz.aiken" << "quiz.aiken"
                                                  << QByteArray("Quelle est la capitale de la France ?\nA. Lyon");
    QTest::newRow("Moodle XML, suffix added") << 2 << "quiz" << "quiz.xml" << QByteArray("<?xml");
}

void TestExchangeFlows::exportQuestions()
{
    QFETCH(int, fileType);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    Flows flows;
    flows.loadCapitals();
    // The picture's bare name is found in the current folder, as the sheet finds it.
    QDir::setCurrent(QStringLiteral(NELO_EXAMPLES));
    flows.dialogs.script(flows.dir.filePath(typed), fileType);
    QVERIFY(flows.run(&QuestionnaireFile::exportQuestions));
    QFile file(flows.dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(start));
    QVERIFY2(flows.boxes.lastText().startsWith(QStringLiteral("12 questions exportées ; 0 ignorées")),
             qPrintable(flows.boxes.lastText()));
    QCOMPARE(flows.dialogs.shown().first().filter,
             QStringLiteral("Questions GIFT (*.gift *.txt);;Format Aiken (*.txt);;Moodle XML (*.xml)"));

    // Exporting again over it asks first; "Annuler" leaves the file as it was.
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("avant") == 5);
    file.close();
    flows.dialogs.script(flows.dir.filePath(typed), fileType);
    flows.boxes.script(MessageAnswer::Cancel);
    QVERIFY(!flows.run(&QuestionnaireFile::exportQuestions));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("avant"));
    QCOMPARE(flows.boxes.unexpected(), 0);
}

// Questions in another format over the questionnaire's own file would lose it, whatever the
// author answers to "replace?".
void TestExchangeFlows::exportNeverReplacesTheQuestionnaire()
{
    Flows flows;
    const QString quiz = flows.write(QStringLiteral("quiz.qcm"), QcmFile::read(QStringLiteral(NELO_EXAMPLES "/capitales.qcm")));
    QVERIFY(flows.file.openNamed(quiz));
    QVERIFY(QFile::link(quiz, flows.dir.filePath(QStringLiteral("lien.gift"))));
    for (const QString &typed : {quiz, flows.dir.filePath(QStringLiteral("lien.gift"))}) {
        flows.boxes.clear();
        flows.dialogs.script(typed, 0);
        // The answer the author would give to "replace?", were it asked.
        flows.boxes.script(MessageAnswer::Ok);
        QVERIFY(!flows.run(&QuestionnaireFile::exportQuestions));
        QVERIFY2(flows.boxes.shown().first().text.contains(QStringLiteral("son propre fichier")), qPrintable(flows.boxes.lastText()));
    }
    QCOMPARE(QcmFile::read(quiz), QcmFile::read(QStringLiteral(NELO_EXAMPLES "/capitales.qcm")));
}

// A questionnaire received from someone else names a private file as its picture: the Moodle
// XML file does not carry it, and the summary says why.
void TestExchangeFlows::exportSaysWhichPicturesStayedOut()
{
    Flows flows;
    const QString secret = flows.write(QStringLiteral("id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret\n");
    QByteArray quiz = QcmFile::read(QStringLiteral(NELO_EXAMPLES "/capitales.qcm"));
    quiz.replace("PICTURE drapeau-france.bmp", "PICTURE " + secret.toUtf8());
    flows.store.Charge(flows.write(QStringLiteral("quiz.qcm"), quiz));
    flows.dialogs.script(flows.dir.filePath(QStringLiteral("quiz.xml")), 2);
    QVERIFY(flows.run(&QuestionnaireFile::exportQuestions));
    QFile written(flows.dir.filePath(QStringLiteral("quiz.xml")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    QVERIFY(!xml.contains("secret") && !xml.contains(QByteArray("secret").toBase64()) && !xml.contains("<file"));
    QCOMPARE(flows.boxes.lastText(), QStringLiteral("12 questions exportées ; 0 ignorées"));
    QVERIFY2(flows.boxes.lastDetails().startsWith(QStringLiteral("Question 1 : l'image %1 n'est pas exportée. ").arg(secret)),
             qPrintable(flows.boxes.lastDetails()));
}

QTEST_GUILESS_MAIN(TestExchangeFlows)
#include "tst_exchangeflows.moc"
