/*
 * Turns the onboarding answers into a first chat prompt in Chinese, Japanese or English, and into
 * the update that carries them as keys. firstPrompt resolves the stored role and use case keys
 * through the fixed tables, has one of ten templates chosen from them, and joins its lines with a
 * context sentence and closing instructions. Keys are the same in all three languages; only the
 * labels beside them differ. Unknown keys are not errors: a role falls back to the table's last
 * row, a use case to a separate "Other" row. The tables are function statics, built on first use,
 * so references into them stay valid.
 */
#include "app/onboarding/OnboardingSetupProfile.h"

#include "app/shell/AppSetup.h"
#include "platform/Defaults.h"

#include <QLocale>

#include <array>

namespace vantor::app {

namespace {

// The result is a copy, so callers may pass temporaries for the three texts.
QString pick(OnboardingLanguage language, const QString &chinese, const QString &japanese,
             const QString &english)
{
    // With no default here, a compiler can warn when OnboardingLanguage gains a value.
    switch (language) {
    case OnboardingLanguage::chinese:
        return chinese;
    case OnboardingLanguage::japanese:
        return japanese;
    case OnboardingLanguage::english:
        break;
    }
    // English is also the fallback for a value that matches no case.
    return english;
}

// The role that takes free text. The role table, the label lookup and the template choice share
// this constant, so they agree on its spelling.
const QString kOtherRole = QStringLiteral("other");

} // namespace

// ---- Language.

QStringList onboardingBundleLocalizations(const QStringList &preferredLanguages)
{
    // The same matching as the string tables' installation: the first
    // language with a table of its own wins.
    for (const QString &language : preferredLanguages) {
        // The prefix test accepts regional tags such as "ja-JP".
        if (language.startsWith(u"ja"))
            return {QStringLiteral("ja")};
        // Chinese of any script or region gives "zh-Hans": {"fr-FR", "zh-Hant-TW", "en-US"} passes
        // over French and stops at the second entry.
        if (language.startsWith(u"zh"))
            return {QStringLiteral("zh-Hans")};
        // English needs its own test although it is the fallback, so that it keeps its place in
        // the user's order. Without it {"en-US", "ja-JP"} would run on and return "ja".
        if (language.startsWith(u"en"))
            return {QStringLiteral("en")};
    }
    // Reached for an empty list or one without a match, such as {"fr-FR", "de-DE"}. The result
    // therefore has exactly one entry in every case.
    return {QStringLiteral("en")};
}

// Looks at one entry only: the first of the bundle's list or, if that is empty, the first of the
// system's. Later entries are not tried, so {"fr", "ja"} gives English, not Japanese.
OnboardingLanguage onboardingLanguage(const QStringList &bundleLocalizations,
                                      const QStringList &systemLanguages)
{
    // Stands when both lists are empty.
    QString first = QStringLiteral("en");
    if (!bundleLocalizations.isEmpty())
        first = bundleLocalizations.constFirst();
    else if (!systemLanguages.isEmpty())
        first = systemLanguages.constFirst();
    // Lower case comes before the prefix tests, so that "ZH-Hans" is recognised too.
    first = first.toLower();
    if (first.startsWith(u"zh"))
        return OnboardingLanguage::chinese;
    if (first.startsWith(u"ja"))
        return OnboardingLanguage::japanese;
    // A language without texts here, such as "fr-FR", ends up as English.
    return OnboardingLanguage::english;
}

// Nothing is cached here: each call asks for the preferred languages again.
OnboardingLanguage onboardingLanguage()
{
    // The preferred languages are first reduced to the one that has a table, because the other
    // overload reads only the first entry. {"fr-FR", "ja-JP"} becomes {"ja"} and gives Japanese;
    // passed on as it is, the list would give English.
    return onboardingLanguage(
            onboardingBundleLocalizations(preferredLanguages(platform::Defaults::standard())),
            QLocale::system().uiLanguages());
}

// ---- Roles.

const QList<OnboardingRoleRow> &onboardingRoleTable()
{
    // Each row holds the key, the Chinese, Japanese and English labels, and the icon name. The
    // "other" row must stay last, since onboardingRoleRow falls back to the last row; a new role
    // goes above it. onboardingPromptTemplateKind compares the same keys as literals, so a key
    // renamed here has to be renamed there as well.
    static const QList<OnboardingRoleRow> table {
            {QStringLiteral("product_manager"), QStringLiteral("产品 / 项目管理"),
             QStringLiteral("プロダクト / プロジェクト管理"),
             QStringLiteral("Product / Project Management"), QStringLiteral("rectangle.stack")},
            {QStringLiteral("engineer"), QStringLiteral("工程 / 技术"),
             QStringLiteral("エンジニアリング / 技術"), QStringLiteral("Engineering / Technical"),
             QStringLiteral("laptopcomputer")},
            {QStringLiteral("data_analyst"), QStringLiteral("数据 / 分析"),
             QStringLiteral("データ / 分析"), QStringLiteral("Data / Analytics"),
             QStringLiteral("chart.bar")},
            {QStringLiteral("marketing_content"), QStringLiteral("市场 / 内容"),
             QStringLiteral("マーケティング / コンテンツ"), QStringLiteral("Marketing / Content"),
             QStringLiteral("megaphone")},
            {QStringLiteral("sales_success"), QStringLiteral("销售 / 客户成功"),
             QStringLiteral("営業 / カスタマーサクセス"),
             QStringLiteral("Sales / Customer Success"),
             QStringLiteral("bubble.left.and.bubble.right")},
            {QStringLiteral("operations_admin"), QStringLiteral("运营 / 行政"),
             QStringLiteral("オペレーション / 管理"), QStringLiteral("Operations / Administration"),
             QStringLiteral("checklist")},
            {QStringLiteral("designer"), QStringLiteral("设计 / 创意"),
             QStringLiteral("デザイン / クリエイティブ"), QStringLiteral("Design / Creative"),
             QStringLiteral("paintbrush")},
            {QStringLiteral("founder_executive"), QStringLiteral("创始人 / 管理者"),
             QStringLiteral("創業者 / 経営"), QStringLiteral("Founder / Executive"),
             QStringLiteral("person.2")},
            {QStringLiteral("business_support"), QStringLiteral("财务 / 法务 / HR"),
             QStringLiteral("財務 / 法務 / HR"), QStringLiteral("Finance / Legal / HR"),
             QStringLiteral("briefcase")},
            {kOtherRole, QStringLiteral("其他"), QStringLiteral("その他"), QStringLiteral("Other"),
             QStringLiteral("ellipsis")},
    };
    return table;
}

// The match is exact and case sensitive. The reference points into the static table, so
// firstPrompt can hold it without a copy.
const OnboardingRoleRow &onboardingRoleRow(const QString &key)
{
    const QList<OnboardingRoleRow> &table = onboardingRoleTable();
    for (const OnboardingRoleRow &row : table) {
        if (row.key == key)
            return row;
    }
    // An empty or unknown key gets the "other" row, so callers always have a row to read and need
    // no check. The table must not be empty for this.
    return table.constLast();
}

// The user's own text replaces the label for the "other" row only. For "engineer" with the text
// "Rust" the label stays "Engineering / Technical", and firstPrompt adds the text as a note of its
// own.
QString onboardingRoleLabel(const OnboardingRoleRow &row, const QString &customText,
                            OnboardingLanguage language)
{
    if (row.key == kOtherRole) {
        const QString custom = customText.trimmed();
        // Text of nothing but spaces counts as none and leaves the translated "Other".
        if (!custom.isEmpty())
            return custom;
    }
    return pick(language, row.chinese, row.japanese, row.english);
}

// An unknown key gives "ellipsis", the icon of the last row.
QString onboardingRoleIcon(const QString &roleKey)
{
    return onboardingRoleRow(roleKey).symbol;
}

// ---- Use cases.

namespace {

// Pairs a use case with its wire key. Both useCaseRawValue and useCaseKind read the same pairs, so
// the two directions cannot drift apart. The raw pointer refers to a string literal, which lives
// as long as the program and needs no owner.
struct UseCaseName
{
    UseCaseKind kind;
    const char16_t *raw;
};

// The count has to follow the list: one row too many fails to compile, but one too few compiles
// and leaves a last entry whose raw pointer is null.
constexpr std::array<UseCaseName, 7> kUseCaseNames {{
        {UseCaseKind::docsPPT, u"docs_ppt"},
        {UseCaseKind::research, u"research"},
        {UseCaseKind::dataProcessing, u"data_processing"},
        {UseCaseKind::coding, u"coding"},
        {UseCaseKind::macAutomation, u"mac_automation"},
        {UseCaseKind::calendarScheduling, u"calendar_scheduling"},
        {UseCaseKind::unknown, u"unknown"},
}};

// Kept apart from onboardingUseCaseTable, so that code walking that table does not meet "Other" as
// a choice, while onboardingUseCaseLabel still has a text to fall back on. Its icon name is empty.
const OnboardingUseCaseRow &unknownUseCaseRow()
{
    static const OnboardingUseCaseRow row {UseCaseKind::unknown, QStringLiteral("其他"),
                                           QStringLiteral("その他"), QStringLiteral("Other"),
                                           QString()};
    return row;
}

} // namespace

// The key is built from the literal as a new QString on each call, so the caller owns the result.
QString useCaseRawValue(UseCaseKind kind)
{
    for (const UseCaseName &name : kUseCaseNames) {
        if (name.kind == kind)
            return QString::fromUtf16(name.raw);
    }
    // A kind without a row gets the same key as UseCaseKind::unknown.
    return QStringLiteral("unknown");
}

// The reverse of useCaseRawValue. The match is exact: "coding" is found, "Coding" is not.
UseCaseKind useCaseKind(const QString &rawValue)
{
    for (const UseCaseName &name : kUseCaseNames) {
        // The view compares against the literal in place, without building a QString for each row.
        if (rawValue == QStringView(name.raw))
            return name.kind;
    }
    // An unrecognised key still yields a usable kind, so firstPrompt can label and count it
    // instead of dropping it.
    return UseCaseKind::unknown;
}

// Holds one row for each of the six concrete use cases. A kind added without a row here would be
// labelled "Other" by onboardingUseCaseLabel.
const QList<OnboardingUseCaseRow> &onboardingUseCaseTable()
{
    // The desktop automation labels name the desktop, not a particular
    // system; the wire key stays "mac_automation".
    static const QList<OnboardingUseCaseRow> table {
            {UseCaseKind::docsPPT, QStringLiteral("文档 / PPT"),
             QStringLiteral("ドキュメント / PPT"), QStringLiteral("Docs / PPT"),
             QStringLiteral("doc.text")},
            {UseCaseKind::research, QStringLiteral("网络调研 / 信息整理"),
             QStringLiteral("リサーチ / 情報整理"),
             QStringLiteral("Research / information synthesis"), QStringLiteral("globe")},
            {UseCaseKind::dataProcessing, QStringLiteral("数据处理 / 表格"),
             QStringLiteral("データ処理 / スプレッドシート"),
             QStringLiteral("Data processing / spreadsheets"), QStringLiteral("tablecells")},
            {UseCaseKind::coding, QStringLiteral("代码 / 技术任务"),
             QStringLiteral("コーディング / 技術タスク"),
             QStringLiteral("Coding / technical tasks"), QStringLiteral("terminal")},
            {UseCaseKind::macAutomation, QStringLiteral("自动操控桌面应用"),
             QStringLiteral("デスクトップアプリ自動化"), QStringLiteral("Desktop app automation"),
             QStringLiteral("desktopcomputer")},
            {UseCaseKind::calendarScheduling, QStringLiteral("日历 / 日程安排"),
             QStringLiteral("カレンダー / スケジュール調整"),
             QStringLiteral("Calendar / scheduling"), QStringLiteral("calendar")},
    };
    return table;
}

QString onboardingUseCaseLabel(UseCaseKind kind, OnboardingLanguage language)
{
    // Starting from the fallback row keeps the pointer valid whether or not the loop finds a
    // match. Both possible targets are statics, so it cannot dangle.
    const OnboardingUseCaseRow *found = &unknownUseCaseRow();
    for (const OnboardingUseCaseRow &row : onboardingUseCaseTable()) {
        // The loop runs to the end, so a later duplicate would win; the table has one row per
        // kind.
        if (row.kind == kind)
            found = &row;
    }
    return pick(language, found->chinese, found->japanese, found->english);
}

// Names at most three labels and then gives a number, which differs by language: Chinese and
// Japanese state the total, English states the remainder. For A to E the Chinese text says 5 after
// "A, B, C", while the English one reads "A, B, C, and 2 more".
QString onboardingUseCaseSummary(const QStringList &labels, OnboardingLanguage language)
{
    // Without this the caller's sentence would end after its colon.
    if (labels.isEmpty())
        return pick(language, QStringLiteral("未指定"), QStringLiteral("未指定"),
                    QStringLiteral("not specified"));
    // mid stops at the end of a shorter list, so {"A", "B"} simply gives "A, B". The first three
    // in the given order are shown, which makes the order of the labels matter.
    const QString shown = labels.mid(0, 3).join(QStringLiteral(", "));
    if (labels.size() <= 3)
        return shown;
    const QString total = QString::number(labels.size());
    switch (language) {
    case OnboardingLanguage::chinese:
        return shown + QStringLiteral(" 等 ") + total + QStringLiteral(" 类工作");
    case OnboardingLanguage::japanese:
        return shown + QStringLiteral(" など ") + total + QStringLiteral(" 種類");
    case OnboardingLanguage::english:
        break;
    }
    // Lists of up to three have returned above, so the remainder is at least 1: four labels give
    // ", and 1 more".
    return shown + QStringLiteral(", and ") + QString::number(labels.size() - 3)
            + QStringLiteral(" more");
}

// ---- Templates.

OnboardingPromptTemplate onboardingPromptTemplateKind(const OnboardingRoleRow &row,
                                                      const QList<UseCaseKind> &kinds)
{
    // The first test that holds decides, so the order of the tests is the priority, and moving one
    // changes the prompts. Several join a use case with roles, which lets a role in an earlier
    // test beat a use case in a later one: "founder_executive" with {coding} gets scheduling, not
    // coding.
    const QString &role = row.key;
    // Only membership counts for the tests using this; the order in which the use cases were
    // chosen does not.
    const auto has = [&kinds](UseCaseKind kind) { return kinds.contains(kind); };
    using T = OnboardingPromptTemplate;
    // Has to come first: with {coding, research, docsPPT, macAutomation} the coding test below
    // would answer otherwise. The size counts entries, so repeated and unknown kinds count towards
    // the four. Through firstPrompt, an unknown role key arrives here as "other" too.
    if (role == kOtherRole && kinds.size() >= 4)
        return T::productResearch;
    // Data work outranks the remaining tests: an "engineer" with {coding, dataProcessing} gets the
    // spreadsheet template.
    if (has(UseCaseKind::dataProcessing) || role == u"data_analyst")
        return T::spreadsheet;
    if (has(UseCaseKind::calendarScheduling) || role == u"operations_admin"
        || role == u"founder_executive")
        return T::scheduling;
    // An "engineer" who chose only research stops here and gets coding, as this test precedes the
    // research one.
    if (has(UseCaseKind::coding) || role == u"engineer")
        return T::coding;
    // These three roles end here at the latest, so the tests below do not affect them: a
    // "designer" with {docsPPT} gets page research, not document drafting.
    if (has(UseCaseKind::research) || role == u"product_manager" || role == u"marketing_content"
        || role == u"designer")
        return T::pageResearch;
    // Of the table's roles only "business_support", "sales_success" and "other" can get this far.
    // For them the use case now goes before the role: "business_support" with {docsPPT} gets
    // document drafting.
    if (has(UseCaseKind::docsPPT))
        return T::documentDrafting;
    if (has(UseCaseKind::macAutomation))
        return T::desktopAutomation;
    // The last two roles decide only when none of the six concrete use cases was chosen.
    if (role == u"business_support")
        return T::documentTask;
    if (role == u"sales_success")
        return T::customerFollowUp;
    // Left for "other" with fewer than four entries and no concrete use case among them, for
    // instance an empty list or {unknown}.
    return T::general;
}

namespace {

// One template in its three languages. The table below fills these members by position, so each
// entry must list Chinese, Japanese and English in this order.
struct TemplateTexts
{
    OnboardingPromptLines chinese;
    OnboardingPromptLines japanese;
    OnboardingPromptLines english;
};

// The ten templates in the order of OnboardingPromptTemplate. The automation
// template names the desktop and this computer rather than one system.
const std::array<TemplateTexts, 10> &templateTexts()
{
    // The position is the only link to the enum: two swapped entries still compile but give the
    // wrong prompt. Within an entry each language has its opening, task and setup lines. Adjacent
    // literals are joined by the compiler without a break or space, so a space at the end of a
    // piece is part of the text and must survive rewrapping.
    static const std::array<TemplateTexts, 10> texts {{
            // product research
            {{QStringLiteral("Hi Vantor，我想先试一次深度调研，帮我快速整理产品、竞品。"),
              QStringLiteral(
                      "先问我一个产品、竞品、网址或关键词；然后再给我 3 "
                      "个具体的适合我的例子（A/B/C选项），方便我可以直接选一个。帮我做一版 5 "
                      "点洞察。"),
              QStringLiteral("如果需要浏览器自动化或相关权限，请先帮我确认并带我开启。")},
             {QStringLiteral("Hi "
                             "Vantor、まずディープリサーチを試したいです。プロダクトや競合の情報を"
                             "素早く整理するのを手伝ってください。"),
              QStringLiteral("まずプロダクト、競合、URL、またはキーワードを1つ聞いてください。次に"
                             "、私に合う具体的な例を3つ（A/B/C "
                             "の選択肢として）出して、すぐ選べるようにしてください。その後、5点のイ"
                             "ンサイトにまとめてください。"),
              QStringLiteral("ブラウザ自動化や関連権限が必要な場合は、先に確認して有効化まで案内し"
                             "てください。")},
             {QStringLiteral(
                      "Hi Vantor, I want to try a deep research task first — help me quickly "
                      "organize product and competitor information."),
              QStringLiteral(
                      "First ask me for a product, competitor, URL, or keyword; then give me 3 "
                      "concrete examples that fit me (as A/B/C options) so I can pick one "
                      "directly. Then make a 5-point insight brief."),
              QStringLiteral(
                      "If browser automation or a related permission is needed, help me check "
                      "and enable it first.")}},
            // spreadsheet
            {{QStringLiteral("Hi Vantor，我想先试一次表格处理，你帮我从真实文件里做出可验证结果。"),
              QStringLiteral(
                      "你可以先让我拖入一个 xlsx 或 "
                      "csv；如果我暂时没有文件，你可以从桌面上读取，或者模拟 3 "
                      "个具体的常见表格任务例子让我选一个（A/B/C选项）。然后帮我清洗分析并输出 3 "
                      "条发现。"),
              QStringLiteral("如果需要表格处理能力，请先帮我确认并带我安装或启用。")},
             {QStringLiteral("Hi "
                             "Vantor、まず表計算の作業を試したいです。実際のファイルから検証できる"
                             "結果を出すのを手伝ってください。"),
              QStringLiteral("まず xlsx または csv "
                             "を渡すよう聞いてください。手元にファイルがない場合は、デスクトップか"
                             "ら読み込むか、よくある表計算タスクの具体例を3つ（A/B/C "
                             "の選択肢として）作って選ばせてください。その後、整理・分析して3つの発"
                             "見を返してください。"),
              QStringLiteral("表計算処理の設定が必要な場合は、先に確認してインストールまたは有効化"
                             "まで案内してください。")},
             {QStringLiteral(
                      "Hi Vantor, I want to try a spreadsheet task first — help me produce a "
                      "verifiable result from a real file."),
              QStringLiteral(
                      "You can first ask me to drop in an xlsx or csv; if I don't have a file "
                      "handy, you can read one from my desktop, or mock up 3 concrete common "
                      "spreadsheet-task examples for me to choose from (as A/B/C options). "
                      "Then clean and analyze it and return 3 findings."),
              QStringLiteral("If spreadsheet handling needs setup, help me check and install or "
                             "enable it first.")}},
            // scheduling
            {{QStringLiteral("Hi Vantor，我想先试一次日程整理，你帮我把本周计划和 follow-up "
                             "一一列出来。"),
              QStringLiteral(
                      "请建议一个适合我的 Morning Brief。然后帮我生成优先级和 follow-up 清单。"),
              QStringLiteral("如果需要日历权限，请先帮我获取和开启。")},
             {QStringLiteral(
                      "Hi Vantor、まずスケジュール整理を試したいです。今週の予定と follow-up "
                      "を1つずつ並べて見せてください。"),
              QStringLiteral(
                      "私に合う Morning Brief を提案してください。その後、優先順位と follow-up "
                      "のリストを作ってください。"),
              QStringLiteral(
                      "カレンダー権限が必要な場合は、先に取得して有効化まで案内してください。")},
             {QStringLiteral("Hi Vantor, I want to try a scheduling task first — help me lay out "
                             "this week's plan and follow-ups one by one."),
              QStringLiteral(
                      "Suggest a Morning Brief that fits me. Then produce a list of priorities "
                      "and follow-ups."),
              QStringLiteral(
                      "If calendar permission is needed, help me obtain and enable it first.")}},
            // coding
            {{QStringLiteral("Hi "
                             "Vantor，我想先试一次代码任务，你帮我发现风险，给出测试建议、推荐的修"
                             "复或优化方案。"),
              QStringLiteral("先问我是打开一个项目目录还是贴一段 diff；同时，请模拟 3 "
                             "个具体的适合我的技术任务例子（A/B/"
                             "C选项），方便我可以直接选一个，并且针对我的选择给出模拟代码。"),
              QStringLiteral(
                      "如果需要导入已有代码设置、agent 或相关工具，请先帮我确认并带我处理。")},
             {QStringLiteral("Hi "
                             "Vantor、まずコード関連タスクを試したいです。リスクを見つけ、テストの"
                             "提案と、推奨する修正や最適化案を出してください。"),
              QStringLiteral(
                      "まずプロジェクトフォルダを開くか diff "
                      "を貼るか聞いてください。同時に、私に合う技術タスクの具体例を3つ（A/B/C "
                      "の選択肢として）作って、すぐ選べるようにし、私の選択に合わせてモックコードも"
                      "出してください。"),
              QStringLiteral("既存のコード設定、agent、関連ツールの取り込みや有効化が必要な場合は、"
                             "先に確認して案内してください。")},
             {QStringLiteral(
                      "Hi Vantor, I want to try a coding task first — help me find risks and "
                      "give test suggestions plus recommended fixes or optimizations."),
              QStringLiteral(
                      "First ask whether I want to open a project folder or paste a diff; at "
                      "the same time, mock up 3 concrete technical-task examples that fit me "
                      "(as A/B/C options) so I can pick one directly, and provide mock code "
                      "for my choice."),
              QStringLiteral("If existing code settings, an agent, or related tools need to be "
                             "imported or enabled, help me check and handle that first.")}},
            // page research
            {{QStringLiteral("Hi "
                             "Vantor，我想先试一次深度调研，看看你能不能帮我快速评估一个页面、竞品"
                             "或产品想法。"),
              QStringLiteral("先问我一个网址、竞品名或产品想法；同时，请给我 3 "
                             "个具体的适合我的例子（A/B/"
                             "C选项），方便我可以直接选一个。然后帮我做一版调研或页面评审。"),
              QStringLiteral("如果需要浏览器自动化或相关权限，请先帮我获取并开启。")},
             {QStringLiteral("Hi "
                             "Vantor、まずディープリサーチを試して、ページ、競合、プロダクト案を素"
                             "早く評価できるか見たいです。"),
              QStringLiteral("まず "
                             "URL、競合名、またはプロダクト案を1つ聞いてください。同時に、私に合う"
                             "具体的な例を3つ（A/B/C "
                             "の選択肢として）出して、すぐ選べるようにしてください。その後、調査ま"
                             "たはページレビューを作ってください。"),
              QStringLiteral("ブラウザ自動化や関連権限が必要な場合は、先に取得して有効化まで案内し"
                             "てください。")},
             {QStringLiteral(
                      "Hi Vantor, I want to try a deep research task first and see if you can "
                      "help me quickly evaluate a page, competitor, or product idea."),
              QStringLiteral(
                      "First ask me for a URL, competitor, or product idea; at the same time, "
                      "give me 3 concrete examples that fit me (as A/B/C options) so I can "
                      "pick one directly. Then make a research brief or page review."),
              QStringLiteral("If browser automation or a related permission is needed, help me "
                             "obtain and enable it first.")}},
            // document drafting
            {{QStringLiteral("Hi Vantor，我想先试一次文档或 PPT 起草，你帮我搭出第一版结构。"),
              QStringLiteral("先问我一个主题；同时请给我 3 "
                             "个具体的适合我的主题例子让我选一个（A/B/"
                             "C选项）。然后帮我起草文档大纲和 5 页 PPT "
                             "结构，最后生成ppt。"),
              QStringLiteral("如果需要文档或 PPT 处理能力，请先帮我安装启用。")},
             {QStringLiteral("Hi "
                             "Vantor、まず文書または資料の作成を試したいです。最初の構成を作るのを"
                             "手伝ってください。"),
              QStringLiteral(
                      "まずテーマを1つ聞いてください。同時に、私に合う具体的なテーマ例を3つ（A/B/C "
                      "の選択肢として）出して選ばせてください。その後、文書アウトラインと5枚の資料"
                      "構成を作り、最後に PPT "
                      "を生成してください。"),
              QStringLiteral("文書または資料処理の設定が必要な場合は、先にインストールして有効化ま"
                             "で案内してください。")},
             {QStringLiteral("Hi Vantor, I want to try drafting a document or deck first — help me "
                             "shape the first structure."),
              QStringLiteral("First ask me for a topic; at the same time, give me 3 concrete topic "
                             "examples that fit me to choose from (as A/B/C options). Then draft a "
                             "document outline and a 5-slide deck structure, and finally generate "
                             "the PPT."),
              QStringLiteral(
                      "If document or deck handling needs setup, help me install and enable it "
                      "first.")}},
            // desktop automation
            {{QStringLiteral("Hi Vantor，我想先试一次桌面自动化，你帮我把重复操作拆成可执行步骤。"),
              QStringLiteral(
                      "先问我一个在这台电脑上经常重复的操作；同时，请给我 3 "
                      "个具体的适合我的例子让我选一个（A/B/C选项）。然后帮我拆成自动化步骤。"),
              QStringLiteral("如果需要桌面、辅助功能或屏幕相关权限，请先自动帮我获取并开启。")},
             {QStringLiteral("Hi "
                             "Vantor、まずデスクトップ自動化を試したいです。繰り返し作業を実行可能"
                             "な手順に分解するのを手伝ってください。"),
              QStringLiteral("まずこのコンピュータで繰り返している操作を1つ聞いてください。同時に、"
                             "私に合う具体的な例を3つ（A/B/C "
                             "の選択肢として）出して選ばせてください。その後、自動化ステップに分解"
                             "してください。"),
              QStringLiteral("デスクトップ、アクセシビリティ、画面関連の権限が必要な場合は、先に自"
                             "動で取得して有効化してください。")},
             {QStringLiteral("Hi Vantor, I want to try desktop automation first — help me break a "
                             "repetitive task into actionable steps."),
              QStringLiteral(
                      "First ask me for one repetitive task on this computer; at the same "
                      "time, give me 3 concrete examples that fit me to choose from (as A/B/C "
                      "options). Then break it into automation steps."),
              QStringLiteral("If desktop, accessibility, or screen-related permissions are needed, "
                             "automatically obtain and enable them for me first.")}},
            // document task
            {{QStringLiteral(
                      "Hi Vantor，我想先试一次文档处理，你帮我梳理合同、政策、票据或内部文档。"),
              QStringLiteral(
                      "先让我拖入一个 PDF、Word 或文本文件；如果我暂时没有文件，请给我 3 "
                      "个具体的适合财务、法务或 HR "
                      "的文档任务例子让我选一个（A/B/"
                      "C选项），并给出文档的模拟内容。然后帮我总结重点、风险点和待处理事项。"),
              QStringLiteral("如果需要 PDF 或文档处理能力，请先帮我安装和启用。")},
             {QStringLiteral("Hi "
                             "Vantor、まず文書処理を試したいです。契約、ポリシー、領収書、社内文書"
                             "の整理を手伝ってください。"),
              QStringLiteral("まず "
                             "PDF、Word、またはテキストファイルを渡すよう聞いてください。手元にない"
                             "場合は、財務、法務、HR "
                             "に合う文書タスクの具体例を3つ（A/B/C "
                             "の選択肢として）出して選ばせ、文書のモック内容も出してください。その"
                             "後、要点、リスク、対応事項をまとめてください。"),
              QStringLiteral("PDF "
                             "または文書処理の設定が必要な場合は、先にインストールして有効化まで案"
                             "内してください。")},
             {QStringLiteral(
                      "Hi Vantor, I want to try a document task first — help me work through "
                      "a contract, policy, receipt, or internal document."),
              QStringLiteral(
                      "First ask me to drop in a PDF, Word, or text file; if I don't have one "
                      "handy, give me 3 concrete finance, legal, or HR document-task examples "
                      "to choose from (as A/B/C options), and provide mock document content. "
                      "Then summarize key points, risks, and follow-ups."),
              QStringLiteral(
                      "If PDF or document handling needs setup, help me install and enable it "
                      "first.")}},
            // customer follow-up
            {{QStringLiteral("Hi Vantor，我想先试一次客户跟进，你把对话整理成下一步行动。"),
              QStringLiteral("先让我贴一段客户对话或会议纪要；同时，请模拟 3 "
                             "个具体的适合我的客户跟进场景让我选一个（A/B/"
                             "C选项）并且把具体的内容都模拟一份。然后帮我写 "
                             "follow-up 草稿。"),
              QStringLiteral("先不主动连接客户消息工具，告诉我你都可以集成哪些即时通讯应用。")},
             {QStringLiteral("Hi "
                             "Vantor、まず顧客フォローアップを試したいです。会話を次のアクションに"
                             "整理してください。"),
              QStringLiteral("まず顧客との会話または議事メモを貼るよう聞いてください。同時に、私に"
                             "合う顧客フォローアップの具体的な場面を3つ（A/B/C "
                             "の選択肢として）作って選ばせ、それぞれの具体的な内容も一式モックして"
                             "ください。その後、follow-up "
                             "の草稿を作ってください。"),
              QStringLiteral("顧客メッセージツールにまだ自分から接続しないでください。代わりに、連"
                             "携できる即時メッセージングアプリを教えてください。")},
             {QStringLiteral("Hi Vantor, I want to try a customer follow-up first — turn a "
                             "conversation into next actions."),
              QStringLiteral(
                      "First ask me to paste a customer conversation or meeting notes; at the "
                      "same time, mock up 3 concrete customer follow-up scenarios that fit me "
                      "to choose from (as A/B/C options), and mock up the full content for "
                      "each. Then draft the follow-up."),
              QStringLiteral(
                      "Don't connect a customer-message tool on your own yet; instead, tell me "
                      "which instant-messaging apps you can integrate with.")}},
            // general
            {{QStringLiteral("Hi Vantor，我想先试一个任务，你帮我做出一个有价值的结果。"),
              QStringLiteral("先问我现在最想推进的一件小事；同时，请给我 3 "
                             "个具体的适合我的例子让我选一个（A/B/C选项）。"),
              QStringLiteral("在我回复你之后，你再使用 Generative-UI 输出，结构清晰、辩证分析。")},
             {QStringLiteral("Hi "
                             "Vantor、まずタスクを試したいです。価値のある結果を出すのを手伝ってく"
                             "ださい。"),
              QStringLiteral("まず今いちばん進めたい小さなことを1つ聞いてください。同時に、私に合う"
                             "具体的な例を3つ（A/B/C "
                             "の選択肢として）出して選ばせてください。"),
              QStringLiteral(
                      "私が返信した後に、Generative-UI "
                      "を使って出力してください。構成を明確にし、多面的に分析してください。")},
             {QStringLiteral("Hi Vantor, I want to try a task first — help me produce a valuable "
                             "result."),
              QStringLiteral(
                      "First ask me for one small thing I want to move forward right now; at "
                      "the same time, give me 3 concrete examples that fit me to choose from "
                      "(as A/B/C options)."),
              QStringLiteral(
                      "After I reply, use Generative-UI for your output — clearly structured, "
                      "with balanced analysis.")}},
    }};
    return texts;
}

} // namespace

// Returns a copy of the three lines, so callers cannot change the shared table.
OnboardingPromptLines onboardingPromptLines(OnboardingPromptTemplate kind,
                                            OnboardingLanguage language)
{
    // The enum's numeric value is the index, so its values must run from 0 to 9. at() checks the
    // range and throws std::out_of_range for any other value instead of reading past the array.
    const TemplateTexts &texts = templateTexts().at(size_t(kind));
    switch (language) {
    case OnboardingLanguage::chinese:
        return texts.chinese;
    case OnboardingLanguage::japanese:
        return texts.japanese;
    case OnboardingLanguage::english:
        break;
    }
    return texts.english;
}

// The template is chosen from the role and use cases alone, and the language only selects its
// wording. The same answers therefore get the same template in all three languages.
OnboardingPromptLines onboardingPromptTemplate(const OnboardingRoleRow &row,
                                               const QList<UseCaseKind> &kinds,
                                               OnboardingLanguage language)
{
    return onboardingPromptLines(onboardingPromptTemplateKind(row, kinds), language);
}

// ---- The profile.

OnboardingUpdate OnboardingSetupProfile::wireForm() const
{
    // The fields are filled by position, so the order matters: two texts swapped here would still
    // compile. Keys and free texts go out as stored; the trimming and the fallbacks for unknown
    // keys apply to the prompt only.
    return OnboardingUpdate {role, roleCustom, useCases, useCasesCustom};
}

// Builds the prompt from the stored answers without changing them. The language is a parameter, so
// the same profile can give its prompt in any of the three.
QString OnboardingSetupProfile::firstPrompt(OnboardingLanguage language) const
{
    // An unknown role key is treated as "other" from here on, for the label and the template
    // alike.
    const OnboardingRoleRow &row = onboardingRoleRow(role);
    QList<UseCaseKind> kinds;
    QStringList labels;
    // Both lists grow in step and keep the stored order. The kinds choose the template, the labels
    // go into the context sentence, and there the order decides which three are named.
    for (const QString &key : useCases) {
        // An unknown key becomes an "Other" label and still counts: with four keys, one of them
        // unknown, the English summary ends in ", and 1 more".
        const UseCaseKind kind = useCaseKind(key);
        kinds.append(kind);
        labels.append(onboardingUseCaseLabel(kind, language));
    }
    const QString roleLabel = onboardingRoleLabel(row, roleCustom, language);
    const OnboardingPromptLines lines = onboardingPromptTemplate(row, kinds, language);
    // Trimmed in the same way as in onboardingRoleLabel, so that the comparison with the role
    // label below works: " Teacher " becomes "Teacher" on both sides.
    const QString custom = roleCustom.trimmed();
    const QString extra = useCasesCustom.trimmed();
    // Lets the fixed phrases below be written as plain UTF-16 literals in the same order of
    // languages as pick takes them.
    const auto text = [language](const char16_t *chinese, const char16_t *japanese,
                                 const char16_t *english) {
        return pick(language, QString::fromUtf16(chinese), QString::fromUtf16(japanese),
                    QString::fromUtf16(english));
    };

    // Each entry becomes one line of the prompt.
    QStringList out;
    // The empty string gives a blank line after the opening once the entries are joined.
    out << lines.opening << QString();
    out << text(u"我的背景：", u"私の背景：", u"My context: ") + roleLabel
                    + text(u"；想做：", u"；やりたいこと：", u"; I want help with: ")
                    + onboardingUseCaseSummary(labels, language);
    // For "other" the custom text is already the role label above, and the second test keeps it
    // from appearing twice. For "engineer" with "Rust" the two differ, and the line "Note: Rust"
    // is added.
    if (!custom.isEmpty() && custom != roleLabel)
        out << text(u"补充：", u"補足：", u"Note: ") + custom;
    // Does not depend on the chosen use cases: with none chosen, the sentence above says "not
    // specified" and this line still carries the user's words.
    if (!extra.isEmpty())
        out << text(u"额外需求：", u"追加要望：", u"Extra need: ") + extra;
    // The blank line sets the request apart from the background, whether or not the two optional
    // lines were added.
    out << QString() << lines.task << lines.setup;
    // The closing two lines are the same for all ten templates, so a change here reaches each of
    // them.
    out << text(u"请像带我完成第一次真实体验一样回复：不要先讲概念，不要列推荐清单，不要展示工具日"
                u"志或状态表，也不要一次给多个下一步。",
                u"最初の実体験を案内するように返信してください。概念説明、おすすめ一覧、ツールログ"
                u"、状態表、複数の次ステップから始めないでください。",
                u"Reply like you are guiding my first real trial: do not start with concepts, "
                u"recommendation lists, tool logs, status tables, or multiple next steps.");
    // Names the prompt's own language as the default, so each translation must name a different
    // one; a literal translation of one text into another would ask for the wrong language.
    out << text(u"默认用中文回复；如果我切换语言，再跟随我的语言。",
                u"デフォルトでは日本語で返信してください。私が言語を切り替えたら、その言語に合わせ"
                u"てください。",
                u"Reply in English by default; if I switch languages, follow my language.");
    // Breaks stand only between entries, so the prompt has no trailing one. It has eight lines,
    // blank ones included, or up to ten with the note and the extra need.
    return out.join(u'\n');
}

} // namespace vantor::app
