/*
 * Holds the built-in prompt suggestions, placeholders, examples and templates and hands them out
 * as Qt lists. The texts start as constant rows of plain pointers; the first call to an accessor
 * copies its rows into a function-local static list, and later calls return a reference to that
 * same list. The lists store translation keys with English defaults, not translated text, so the
 * lookup happens in LocalizedText::resolved() and follows the tables installed at that moment. The
 * two skillComparePrompt() overloads work differently: they have no English default, look their
 * text up on each call and fill in the caller's values.
 */
#include "core/SuggestionPrompts.h"

#include <span>

namespace vantor::SuggestionPrompts {

namespace {

// A pool row: its id, the key stem of its two texts (not derived from the id:
// "largestfiles" is "LargestFiles", "830am" is "830Am") and their English
// defaults.
struct Row
{
    // Converted with fromLatin1, one byte per character, so it has to stay plain ASCII.
    const char *id;
    // buildPool adds the endings: "PromptPool.Data.CtaSurprises" gives the keys
    // "PromptPool.Data.CtaSurprises.Title" and "PromptPool.Data.CtaSurprises.Prompt". Changing a
    // stem without the translation tables cuts both texts off from their translations, and the
    // English defaults appear instead.
    const char *stem;
    // UTF-16, because the texts hold characters beyond ASCII, such as long dashes, the yen sign
    // and Japanese words. It must end in a zero, which a literal does by itself, as fromUtf16 is
    // called without a length.
    const char16_t *title;
    // May run over several lines, with the breaks written as "\n" inside the literals; the titles
    // are single lines.
    const char16_t *prompt;
};

// A single text with its complete key. Unlike the stem of a Row, the key is used exactly as
// written and nothing is added to it.
struct Text
{
    const char *key;
    // What resolved() falls back to while no installed table knows the key, so it has to be a
    // usable text of its own and not a note to translators.
    const char16_t *english;
};

// Deep-research prompts open with the engine command "/research quick",
// swarm prompts with "/dag"; the engine reads them, the application sends
// them as they are. Five of the six data prompts take their numbers from
// Heatvane. Folders are named as home-relative paths in backticks.
const Row kScheduleRows[] = {
        {"promptpool.schedule.daily-japan-ec-830am", "PromptPool.Schedule.DailyJapanEc830Am",
         u"Every morning at 8:30, scan the last 24h of Japan's e-commerce industry",
         u"Every morning at 8:30, analyze the last 24 hours of hot trends in Japan's "
         u"e-commerce industry:\n"
         u"- Top headlines (up to 5, with source + one-line summary)\n"
         u"- Notable brand moves (funding / new launches / major promos)\n"
         u"- Marketing topics or moments worth riding today\n"
         u"\n"
         u"Use bullet points and keep the structure clear."},
        {"promptpool.schedule.daily-news-4cat", "PromptPool.Schedule.DailyNews4Cat",
         u"Every morning at 8am, sort fresh EC industry news into 4 buckets",
         u"Every morning at 8:00, collect the e-commerce industry news published in the "
         u"last 24 hours and sort it into 4 buckets:\n"
         u"1. Platforms & marketplaces (Amazon, Rakuten, Shopify, TikTok Shop)\n"
         u"2. Brands & D2C (launches, funding, notable campaigns)\n"
         u"3. Logistics & payments\n"
         u"4. Regulation & policy\n"
         u"\n"
         u"Give each item a one-line summary and its source link, keep each bucket to 5 "
         u"items at most, and close with the one story I should read in full today."},
        {"promptpool.schedule.monday-policy-recap", "PromptPool.Schedule.MondayPolicyRecap",
         u"Every Monday, recap the past 7 days of government financial & economic policy "
         u"decisions",
         u"Every Monday morning, recap the financial and economic policy decisions "
         u"announced by the government and the central bank over the past 7 days, grouped "
         u"into four categories:\n"
         u"1. Monetary policy (interest rates, bond purchases, central bank statements)\n"
         u"2. Fiscal policy (budgets, subsidies, tax changes)\n"
         u"3. Financial regulation (banking, securities, payments and fintech rules)\n"
         u"4. Trade and industrial policy (tariffs, export controls, industry support "
         u"programs)\n"
         u"\n"
         u"Requirements:\n"
         u"- For each decision: what was decided, who decided it, the date, and the "
         u"official source link\n"
         u"- One line on the likely impact on consumer businesses and e-commerce\n"
         u"- Mark anything that takes effect within the next 30 days as 'Coming up'\n"
         u"- If a category had no decisions this week, say so in one line\n"
         u"- Keep the whole recap readable in under 5 minutes"},
};

// browserPool() stamps Capability::browser on these rows because they sit in this table, not
// because of the "promptpool.browser." in their ids. Moving a row to another table changes its
// capability even when its id stays the same, so id, stem and table have to be changed together.
const Row kBrowserRows[] = {
        {"promptpool.browser.d2c-trending-patterns", "PromptPool.Browser.D2cTrendingPatterns",
         u"Find 10 trending Japanese D2C brands and extract their shared LP patterns",
         u"Browse the web to find 10 Japanese D2C brands that are trending right now "
         u"(growing fast on social media, recently funded, or often featured in the "
         u"press), and open each brand's main landing page. For every LP, note the hero "
         u"message, the offer, the social proof used, and the CTA wording. Then list the "
         u"patterns that at least 3 of the 10 share, with the brands that use each one "
         u"and a quoted example."},
        {"promptpool.browser.gads-top5-compare", "PromptPool.Browser.GadsTop5Compare",
         u"Cross-compare the top 5 Google Ads LPs for 'running shoes'",
         u"Search Google for 'running shoes', open the landing pages of the top 5 "
         u"sponsored results, and compare them side by side in one table: headline, main "
         u"offer and price point, hero visual, trust signals (reviews, badges, "
         u"guarantees), CTA text and placement, and how fast the page feels. Finish with "
         u"the 3 tactics most of them share and the 1 thing a new brand could do "
         u"differently to stand out."},
        {"promptpool.browser.marketplace-top10-crosslist",
         "PromptPool.Browser.MarketplaceTop10Crosslist",
         u"Tabulate top-10 wireless earbuds across Rakuten and Amazon Japan",
         u"Open the wireless earbuds bestseller rankings on Rakuten Ichiba and Amazon "
         u"Japan and take the top 10 from each. Put them in one table with the rank on "
         u"each site, product name, brand, price, rating, and review count, and mark the "
         u"products that appear on both lists. Below the table, sum up in 3 bullet points "
         u"how the two marketplaces differ in price range and brand mix."},
        {"promptpool.browser.x-buzz-trend", "PromptPool.Browser.XBuzzTrend",
         u"Grab top-20 buzz posts from X (#EC経営) and pull out the pitch trends",
         u"Search X for the hashtag #EC経営 and collect the 20 posts with the most "
         u"engagement (likes + reposts) from the past 30 days. For each, note the author, "
         u"the engagement numbers, and the post's hook in one line. Then group the posts "
         u"by pitch style (numbers first, personal story, contrarian take, how-to thread, "
         u"and so on) and tell me which 3 styles are winning and why."},
        {"promptpool.browser.self-vs-3-scorecard", "PromptPool.Browser.SelfVs3Scorecard",
         u"Score 4 sneaker LPs (Allbirds, Nike, Adidas, New Balance) on a 4-axis scorecard",
         u"Open the main sneaker landing pages of Allbirds, Nike, Adidas, and New "
         u"Balance, and score each one from 1 to 5 on 4 axes: (1) clarity of the value "
         u"proposition, (2) visual hierarchy and product imagery, (3) trust and social "
         u"proof, (4) path to purchase. Show the scores in one table with a one-line "
         u"reason for each score, then name the strongest page overall and 3 ideas worth "
         u"borrowing from it."},
};

// The percent sign in "70%" is plain text. Pool texts do not pass through arg(), so it needs no
// escaping here, and a translation may use it freely as well.
const Row kDataRows[] = {
        {"promptpool.data.heatmap-unread-3sec", "PromptPool.Data.HeatmapUnread3Sec",
         u"From heatmap, surface the 'unread 3-seconds' and drop in 3 fixes",
         u"Pull my landing page's heatmap and scroll data from Heatvane. Surface the "
         u"'3-seconds users are skipping / not engaging with' — the blocks where "
         u"attention dies. For each, give a hypothesis for why and 3 concrete fixes."},
        {"promptpool.data.cvr-drop-by-channel", "PromptPool.Data.CvrDropByChannel",
         u"Find which channels dropped in CVR, then hypothesize and fix",
         u"Pull conversion data by traffic channel (organic search, paid search, social, "
         u"email, direct, referral) from Heatvane for the last 30 days and compare it "
         u"with the 30 days before. List the channels whose CVR dropped, with the size of "
         u"each drop. For every drop, give 2 hypotheses for the cause, the data that "
         u"would confirm each one, and a concrete fix to try first."},
        {"promptpool.data.scroll-70-abtest", "PromptPool.Data.Scroll70Abtest",
         u"Find blocks under 70% scroll and stage AB tests to lift them",
         u"Pull my landing page's scroll-depth data from Heatvane and find every content "
         u"block that fewer than 70% of visitors scroll to. For each block, explain what "
         u"it is meant to do and why visitors may miss it. Then propose an AB test for "
         u"each: the variant to try (moving it up, shortening what comes before it, a "
         u"stronger lead-in), the metric to watch, and how long to run it."},
        {"promptpool.data.exit-surge-analysis", "PromptPool.Data.ExitSurgeAnalysis",
         u"Top-3 pages where exits spiked last week, and what those visitors had in common",
         u"Pull exit data from Heatvane and find the 3 pages whose exit rate rose the "
         u"most last week compared with the week before. For each page, show the exit "
         u"rate before and after, then look at the visitors who left there: device, "
         u"traffic source, new or returning, and where they clicked or stopped scrolling "
         u"before leaving. Tell me what they had in common and the first fix you would "
         u"make."},
        {"promptpool.data.cta-surprises", "PromptPool.Data.CtaSurprises",
         u"This month's 'surprise winners' and 'letdown' CTAs, with why",
         u"Pull this month's click data for every CTA on my site from Heatvane. Compare "
         u"each CTA's click-through rate with its placement and prominence, and name the "
         u"'surprise winners' (small or low on the page, yet clicked a lot) and the "
         u"'letdowns' (prominent, yet rarely clicked). For each, give the numbers, a "
         u"likely reason, and one change to test next month."},
        {"promptpool.data.mobile-pc-diff", "PromptPool.Data.MobilePcDiff",
         u"Diff mobile vs PC behavior on my LP and prioritize fixes per device",
         u"Compare how mobile and PC visitors behave on my landing page: scroll depth, "
         u"time on page, where they click, where they drop off, and conversion rate. Show "
         u"the differences in one table, then give me a prioritized fix list for each "
         u"device (top 3 each), ranked by expected impact on conversions and effort to "
         u"ship."},
};

// The compiler joins neighbouring literals with nothing between them, so a piece that breaks
// between words has to end in a space: "stone-ground " followed by "ceremonial-grade" reads
// correctly, and without that space the two words would run together. The same holds for the other
// tables.
const Row kWritingRows[] = {
        {"promptpool.writing.jp-ec-lp-3axes", "PromptPool.Writing.JpEcLp3Axes",
         u"Write LP copy for a premium matcha brand in 3 angles: trust / numbers / ease",
         u"Write landing page copy for a premium matcha brand that sells stone-ground "
         u"ceremonial-grade matcha from Uji by subscription, in 3 versions, each built on "
         u"one angle: (1) trust — origin, tea masters, certifications; (2) numbers — "
         u"grade, antioxidants, cost per cup; (3) ease — a 30-second morning ritual. For "
         u"each version, write a headline, a subheadline, 3 benefit bullets, and a CTA."},
        {"promptpool.writing.jp-ec-lp-generic-3axes", "PromptPool.Writing.JpEcLpGeneric3Axes",
         u"Write LP copy for JP EC owners in 3 angles: trust / numbers / ease",
         u"Write landing page copy aimed at owners of Japanese e-commerce stores, for a "
         u"service that analyzes their store data and suggests improvements every week, "
         u"in 3 versions, each built on one angle: (1) trust — track record, security, "
         u"support; (2) numbers — hours saved, CVR lift, price; (3) ease — set up in 5 "
         u"minutes with no engineers. For each version, write a headline, a subheadline, "
         u"3 benefit bullets, and a CTA."},
        {"promptpool.writing.product-desc-3sizes", "PromptPool.Writing.ProductDesc3Sizes",
         u"Write a sample product description in 3 sizes: 150 / 400 / 1200 chars",
         u"Write a product description for a sample product — a 500 ml insulated "
         u"stainless-steel water bottle that keeps drinks cold for 24 hours — in 3 sizes: "
         u"150 characters for marketplace listings, 400 characters for the product page "
         u"summary, and 1200 characters for the full product page with features, use "
         u"cases, and care instructions. Keep the facts the same across all three."},
        {"promptpool.writing.reviews-to-testimonials", "PromptPool.Writing.ReviewsToTestimonials",
         u"Mine public AirPods Pro reviews for 5 'customer voice' patterns for an LP",
         u"Read public customer reviews of AirPods Pro on Amazon and other major "
         u"retailers, and find the 5 most common 'customer voice' patterns — the "
         u"benefits, surprises, and doubts buyers mention again and again. For each "
         u"pattern, give a representative quote, how often it comes up, and a "
         u"testimonial-style line I could use on a landing page."},
        {"promptpool.writing.differentiation-3directions",
         "PromptPool.Writing.Differentiation3Directions",
         u"Differentiation copy for a sample DTC mattress: features / emotion / authority",
         u"Write differentiation copy for a sample DTC mattress brand (a hybrid mattress "
         u"with a 100-night trial, sold online only) in 3 directions: (1) features — what "
         u"its build does better than rivals; (2) emotion — how mornings feel after real "
         u"sleep; (3) authority — experts, tests, and awards. For each direction, write a "
         u"headline, 2 supporting sentences, and one line that sets it apart from the big "
         u"brands."},
};

// The command is part of the prompt text and is followed by either a space or a blank line. A
// translation replaces the whole text, so a translated prompt must open with the same untranslated
// command, or it would go out as an ordinary message. The titles leave the command out.
const Row kDeepResearchRows[] = {
        {"promptpool.deepresearch.company-deep-dive", "PromptPool.DeepResearch.CompanyDeepDive",
         u"Deep-dive Tesla: products, leadership, recent moves, and risks",
         u"/research quick Produce a deep research report on Tesla covering: (1) what "
         u"they sell and to whom, (2) leadership and key team members, (3) funding, "
         u"scale, and revenue figures if disclosed, (4) the major strategic moves they've "
         u"made in the past 12 months, (5) what's working for them and what's not. Cite "
         u"sources for every claim and call out where the public record is thin."},
        {"promptpool.deepresearch.cross-border-ec-landscape",
         "PromptPool.DeepResearch.CrossBorderEcLandscape",
         u"Map the B2C cross-border e-commerce landscape since early last year with a "
         u"12-month outlook",
         u"/research quick\n"
         u"\n"
         u"Map the global B2C cross-border e-commerce industry landscape from early last "
         u"year to today: top 5–10 players with rough market share, the 2–3 trends "
         u"actually driving change right now, the headwinds and tailwinds for the next 12 "
         u"months, and where smart money is placing its bets. Cite sources for every "
         u"conclusion."},
        {"promptpool.deepresearch.industry-landscape", "PromptPool.DeepResearch.IndustryLandscape",
         u"Map the EV market: top players, share trends, and 12-month outlook",
         u"/research quick Map the global electric vehicle market: (1) the top 10 makers "
         u"by unit sales with their approximate market share, (2) how those shares have "
         u"moved over the past 2 years, (3) the price, battery, and policy trends driving "
         u"the change, (4) a 12-month outlook with the main risks and the makers best "
         u"placed to gain. Cite sources for every figure and flag anything that is an "
         u"estimate."},
        {"promptpool.deepresearch.private-traffic-ops", "PromptPool.DeepResearch.PrivateTrafficOps",
         u"Systematic analysis of private-traffic operations: universal patterns vs. "
         u"cross-industry strategy",
         u"/research quick Produce a systematic analysis of private-traffic operations — "
         u"building and monetizing brand-owned audiences through channels such as WeChat "
         u"groups, LINE official accounts, membership apps, and email communities.\n"
         u"\n"
         u"**1. Universal patterns**\n"
         u"The acquisition, retention, and conversion mechanics that work in every "
         u"industry, with the metrics that matter at each stage.\n"
         u"\n"
         u"**2. Cross-industry strategy**\n"
         u"How the playbook differs across retail and e-commerce, beauty, food and "
         u"beverage, education, and B2B services, with 2 named brand cases per industry.\n"
         u"\n"
         u"**3. Lessons and pitfalls**\n"
         u"What to copy, what does not carry over between industries, and the most common "
         u"reasons private-traffic programs stall.\n"
         u"\n"
         u"Cite sources for every case and figure."},
        {"promptpool.deepresearch.competitor-intelligence",
         "PromptPool.DeepResearch.CompetitorIntelligence",
         u"Cross-source intelligence on Nike, Adidas, and New Balance",
         u"/research quick Gather intelligence on Nike, Adidas, and New Balance from "
         u"several kinds of sources — annual reports, earnings calls, press coverage, job "
         u"postings, and social media. For each brand, cover its current strategy, its "
         u"product and marketing moves of the past 12 months, and the strengths and "
         u"weaknesses the sources agree on. Finish with a side-by-side comparison table "
         u"and point out where the sources disagree. Cite sources for every claim."},
        {"promptpool.deepresearch.ai-agents-reshape-marketing",
         "PromptPool.DeepResearch.AiAgentsReshapeMarketing",
         u"How AI Agents are reshaping marketing workflows (next 3 years, global top "
         u"markets)",
         u"/research quick\n"
         u"\n"
         u"Research how AI agents will reshape marketing workflows over the next 3 years "
         u"in the world's top markets (the US, China, Europe, and Japan): (1) which "
         u"marketing tasks agents already handle today, with real company examples, (2) "
         u"how team structures and budgets are changing, (3) the tools and platforms "
         u"leading the shift, (4) the risks and limits marketers report. End with a "
         u"3-year outlook and what a marketing team should start doing now. Cite sources "
         u"for every conclusion."},
};

// As with the research prompts, a translation has to keep the opening "/dag", because resolved()
// returns the translated text whole and nothing puts the command back. The sample plan and brief
// are written into the prompts, so these rows can be sent without the user filling in anything.
const Row kSwarmRows[] = {
        {"promptpool.swarm.project-plan-perspectives", "PromptPool.Swarm.ProjectPlanPerspectives",
         u"Get 3 expert takes on a sample DTC coffee-subscription launch plan",
         u"/dag Run 3 independent expert reviews, in parallel, of this plan — Launch a "
         u"DTC coffee-subscription brand in Japan within Q3: ¥3,980/month, Instagram-led "
         u"acquisition, targeting 5,000 subscribers in 6 months on a ¥20M budget — one "
         u"per reviewer: (1) a skeptical project manager on execution risks, (2) a "
         u"product strategist on market fit and priorities, (3) a pragmatic operator on "
         u"unit economics and feasibility. Each produces its own section flagging the top "
         u"2-3 risks."},
        {"promptpool.swarm.global-sns-platforms-analysis",
         "PromptPool.Swarm.GlobalSnsPlatformsAnalysis",
         u"Analyze the characteristics of major global social media platforms",
         u"/dag Analyze the major global social media platforms in parallel — one "
         u"independent research task each for Facebook, Instagram, TikTok, YouTube, X, "
         u"and LinkedIn — covering monthly active users, core audience, the content "
         u"formats that perform best, advertising options, and recent algorithm changes. "
         u"Merge the results into one comparison table and a short guide to which "
         u"platform fits which marketing goal."},
        {"promptpool.swarm.document-multi-review", "PromptPool.Swarm.DocumentMultiReview",
         u"Review a sample product brief as a developer, a marketer, and a finance person",
         u"/dag Review this sample product brief from 3 perspectives in parallel, one "
         u"independent reviewer each — A smart water bottle that tracks intake and "
         u"reminds users to drink, priced at ¥6,800, launching online in Japan next "
         u"spring with an influencer-led campaign — (1) a developer on technical "
         u"feasibility, scope, and hidden complexity, (2) a marketer on positioning, "
         u"audience, and the launch plan, (3) a finance person on pricing, margins, and "
         u"budget risk. Each reviewer writes its own section with its top 3 issues and "
         u"one concrete suggestion per issue."},
        {"promptpool.swarm.competitor-parallel", "PromptPool.Swarm.CompetitorParallel",
         u"Compare Shopify, BigCommerce & WooCommerce in parallel (one table)",
         u"/dag Research Shopify, BigCommerce, and WooCommerce in parallel - one "
         u"independent research task per platform - across positioning, pricing, key "
         u"differentiators, and one notable recent move. Merge everything into a clean "
         u"comparison table with a short 'what this means for an EC team' paragraph."},
};

// These prompts are complete as they stand and hold no placeholders to fill. The sum in the first
// one comes to 378 + 86 = 464, so a change to its numbers should be made in the translations too,
// or the languages would ask for different results.
const Row kComputerControlRows[] = {
        {"promptpool.computercontrol.calculator", "PromptPool.ComputerControl.Calculator",
         u"Open Calculator and solve a quick calculation",
         u"Open Calculator, calculate (27 × 14) + 86, and leave the final result visible."},
        {"promptpool.computercontrol.screenshot-attention",
         "PromptPool.ComputerControl.ScreenshotAttention",
         u"Take a screenshot of my screen and tell me what needs my attention",
         u"Take a screenshot of my screen and look at everything that is open. Tell me "
         u"what needs my attention right now — unread messages, notifications, errors, "
         u"deadlines, or anything waiting on me — as a short list ordered by urgency, "
         u"with one suggested next step for each."},
        {"promptpool.computercontrol.calendar-focus-blocks",
         "PromptPool.ComputerControl.CalendarFocusBlocks",
         u"Open Calendar, check this week's schedule, and suggest where to add focus "
         u"blocks",
         u"Open Calendar and look at my schedule for this week. Find the free stretches "
         u"of at least 90 minutes between meetings and suggest where to add up to 5 focus "
         u"blocks, mornings first. List each suggested block with its day and time, and "
         u"point out any day that is too packed to fit one."},
};

// The "~" in the folder names goes out as written: neither buildPool nor resolved() expands it to
// a home directory. The backticks are part of the text as well, so a translation should carry both
// over unchanged.
const Row kLocalFilesRows[] = {
        {"promptpool.localfiles.dadeziz", "PromptPool.LocalFiles.Dadeziz", u"What's on my Desktop?",
         u"Look through my `~/Desktop` folder and tell me what's in it: the main "
         u"subfolders and what each one seems to be for, the 10 most recently changed "
         u"files, and anything that looks unfinished or out of place. Keep it to a short "
         u"overview I can scan in a minute."},
        {"promptpool.localfiles.downloads", "PromptPool.LocalFiles.Downloads",
         u"Organize my Downloads folder by file type",
         u"Organize my `~/Downloads` folder by file type: create subfolders such as "
         u"Documents, Images, Videos, Audio, Archives, Installers, and Other, and move "
         u"each file into the matching one. Before moving anything, show me the plan with "
         u"the number of files per folder, and list any duplicates you find instead of "
         u"deleting them."},
        {"promptpool.localfiles.largestfiles", "PromptPool.LocalFiles.LargestFiles",
         u"Find the largest files taking up space on this computer",
         u"Find the largest files on this computer — check my home directory, Downloads, "
         u"Desktop, and Documents folders. List the top 10 by size and flag anything that "
         u"looks safe to delete or archive."},
        {"promptpool.localfiles.recentwork", "PromptPool.LocalFiles.RecentWork",
         u"Show me what I worked on most recently",
         u"Find the files I created or changed in the last 7 days across my home "
         u"directory, Documents, Downloads, and Desktop folders, skipping hidden and "
         u"system folders. Group them by project or folder, list the 15 most recent with "
         u"their times, and give me a one-line summary of what I seem to have been "
         u"working on."},
        {"promptpool.localfiles.trash", "PromptPool.LocalFiles.Trash",
         u"What's in my Trash, and how much space is it taking?",
         u"Look in my Trash (`~/.local/share/Trash`) and tell me how much space it takes "
         u"up in total. List the 10 largest items with their sizes and when they were "
         u"deleted, and point out anything that looks like it was deleted by mistake. "
         u"Don't empty it — just report."},
        {"promptpool.localfiles.oldapps", "PromptPool.LocalFiles.OldApps",
         u"Which apps haven't I opened in months?",
         u"Look at the applications installed on this computer and find the ones I "
         u"haven't opened in the last 3 months. List them with their size and, where you "
         u"can tell, when they were last used, and mark the ones that look safe to "
         u"uninstall. Don't remove anything — just report."},
};
// The number in a key names the text, not its place in the list. Rows may be reordered freely and
// their translations follow them, but renumbering would pair a text with the translation of
// another. A new row takes the next free number, which is 8 after the present 0 to 7.
const Text kPlaceholders[] = {
        {"Placeholder.0", u"Summarize the latest e-commerce news every morning at 8am"},
        {"Placeholder.1", u"Analyze this landing page image and suggest improvements"},
        {"Placeholder.2", u"Monitor competitors' social accounts daily"},
        {"Placeholder.3", u"Draft a campaign proposal for next week"},
        {"Placeholder.4", u"Analyze sales data from this CSV file"},
        {"Placeholder.5", u"Come up with 5 newsletter subject lines"},
        {"Placeholder.6", u"Create a weekly performance report every Monday"},
        {"Placeholder.7", u"Translate this product description to English"},
};

// Same scheme as the placeholders, under a prefix of its own, so "ScheduleExample.0" and
// "Placeholder.0" are separate keys although both end in 0.
const Text kScheduleExamples[] = {
        {"ScheduleExample.0", u"Summarize the news and send it to me every morning at 8am"},
        {"ScheduleExample.1", u"Create a performance report every Monday"},
        {"ScheduleExample.2", u"Draft social media posts every day at 6pm"},
};

// Copies a table of complete keys into a list, in table order. The span carries the length of the
// array it was made from, so one function serves tables of different sizes, and a row added to a
// table is picked up without a count to update.
QList<LocalizedText> buildTexts(std::span<const Text> texts)
{
    QList<LocalizedText> result;
    // A span counts in the unsigned size_t and QList in the signed qsizetype, hence the cast.
    // Reserving once avoids regrowing the list while it fills.
    result.reserve(qsizetype(texts.size()));
    // Both conversions read up to the terminating zero and copy what they find, so the finished
    // list owns its data and no longer points into the table.
    for (const Text &t : texts)
        result.append({QByteArray(t.key), QString::fromUtf16(t.english)});
    return result;
}

// Builds one capability's pool. The caller names the capability, since the rows do not carry one,
// and all the suggestions of one call get the same value. An empty span would simply give an empty
// list.
QList<Suggestion> buildPool(Capability capability, std::span<const Row> rows)
{
    QList<Suggestion> result;
    result.reserve(qsizetype(rows.size()));
    for (const Row &row : rows) {
        // Held as a byte array so that "+" below joins bytes; two plain C strings cannot be added.
        const QByteArray stem(row.stem);
        Suggestion suggestion;
        suggestion.id = QString::fromLatin1(row.id);
        // The outer QByteArray makes a finished value of the joined key, also in a build where "+"
        // on Qt strings yields an unevaluated expression. The braces fill the key first and the
        // English default second.
        suggestion.title = {QByteArray(stem + ".Title"), QString::fromUtf16(row.title)};
        suggestion.prompt = {QByteArray(stem + ".Prompt"), QString::fromUtf16(row.prompt)};
        // The same for all pool rows: choosing one is meant to send its prompt, not to start some
        // other action.
        suggestion.action = SuggestionAction::sendPrompt;
        suggestion.capability = capability;
        result.append(suggestion);
    }
    return result;
}

} // namespace

// Looks the key up at each call and caches nothing, so a text changes language as soon as another
// translator is installed and the caller asks again. A caller that keeps the returned string keeps
// the old language.
QString LocalizedText::resolved() const
{
    // qtTrId answers with the id itself when no installed table has it.
    const QString translated = qtTrId(key.constData());
    // Getting the key back is the sign of a missing translation. For "Placeholder.3" without a
    // table, qtTrId gives "Placeholder.3", the two sides are equal, and the English campaign text
    // is returned. A table entry that repeats its own key would therefore count as missing too.
    return translated == QLatin1StringView(key) ? englishDefault : translated;
}

// The one list of the capabilities that code here loops over. It has to be extended by hand when
// the enum grows: capabilityFromRaw() searches this list, so a capability left out would have a
// raw text that cannot be read back. The order is the one in which allPoolPrompts() joins the
// pools.
const QList<Capability> &allCapabilities()
{
    static const QList<Capability> all {
            Capability::schedule,        Capability::browser,      Capability::data,
            Capability::writing,         Capability::deepResearch, Capability::swarm,
            Capability::computerControl, Capability::localFiles};
    return all;
}

// Gives a capability its fixed text form, which is not translated and is the exact text
// capabilityFromRaw() accepts. Changing one of these strings makes text written earlier unreadable
// as a capability.
QString rawValue(Capability capability)
{
    // Without a default label, a compiler that checks switches over enums can point out an
    // enumerator that has no case.
    switch (capability) {
    case Capability::schedule:
        return QStringLiteral("schedule");
    case Capability::browser:
        return QStringLiteral("browser");
    case Capability::data:
        return QStringLiteral("data");
    case Capability::writing:
        return QStringLiteral("writing");
    case Capability::deepResearch:
        // Spelled with a capital R, unlike the "deepresearch" in the pool ids and the
        // "DeepResearch" in the translation keys. The three spellings are independent, and a raw
        // value cannot be cut out of an id.
        return QStringLiteral("deepResearch");
    case Capability::swarm:
        return QStringLiteral("swarm");
    case Capability::computerControl:
        return QStringLiteral("computerControl");
    case Capability::localFiles:
        return QStringLiteral("localFiles");
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a bad number;
    // the behaviour is then undefined, so a number from outside has to be checked before it is
    // cast.
    Q_UNREACHABLE();
    return {};
}

// The inverse of rawValue(): "swarm" gives Capability::swarm. The comparison is exact, so "Swarm",
// "deepresearch" and an empty text give nullopt, which the caller has to handle.
std::optional<Capability> capabilityFromRaw(QStringView raw)
{
    for (Capability capability : allCapabilities()) {
        // Comparing against rawValue() keeps the spellings in one place, so reading and writing
        // cannot disagree. The strings are literals and the list holds eight entries, so a plain
        // search is enough.
        if (raw == rawValue(capability))
            return capability;
    }
    return std::nullopt;
}

// Function-local statics: the language guarantees one build, with concurrent
// first callers waiting for it.

const QList<LocalizedText> &placeholders()
{
    // The array turns into a span of its eight rows by itself. What is kept are keys and English
    // defaults, so building the list before a translator is installed does no harm.
    static const QList<LocalizedText> list = buildTexts(kPlaceholders);
    return list;
}

// Returns a new list of plain strings in the language of the moment. The result is a snapshot:
// after a language change it has to be fetched again, while the list behind placeholders() stays
// valid.
QStringList resolvedPlaceholders()
{
    // Has one string for each placeholder, in the same order, so an index into this list also fits
    // placeholders().
    QStringList texts;
    for (const LocalizedText &placeholder : placeholders())
        texts.append(placeholder.resolved());
    return texts;
}

// Each pool accessor pairs a capability with a table of rows. All these tables have the same row
// type, so the compiler would accept a wrong pairing without a word; the two names have to be
// checked by eye when a pool is added.
const QList<Suggestion> &schedulePool()
{
    static const QList<Suggestion> list = buildPool(Capability::schedule, kScheduleRows);
    return list;
}

// The position in the list is the position in the table, as nothing sorts or filters the rows. To
// change the order in which the suggestions come out, reorder the table.
const QList<Suggestion> &browserPool()
{
    static const QList<Suggestion> list = buildPool(Capability::browser, kBrowserRows);
    return list;
}

// The first call builds this pool alone; the other pools wait for a first call of their own or for
// allPoolPrompts().
const QList<Suggestion> &dataPool()
{
    static const QList<Suggestion> list = buildPool(Capability::data, kDataRows);
    return list;
}

// The reference stays good until the program's static objects are destroyed, so a caller may hold
// on to it. A caller that wants to filter or shuffle takes a copy, which is cheap because QList
// shares its data until one side is changed.
const QList<Suggestion> &writingPool()
{
    static const QList<Suggestion> list = buildPool(Capability::writing, kWritingRows);
    return list;
}

// The capability is only a tag on the suggestion. The "/research quick" comes from the rows, and
// buildPool neither adds nor checks it, so a new row without it would be tagged deepResearch but
// carry no command.
const QList<Suggestion> &deepResearchPool()
{
    static const QList<Suggestion> list = buildPool(Capability::deepResearch, kDeepResearchRows);
    return list;
}

// The same goes for this pool and "/dag": tag and command are set in different places and have to
// agree.
const QList<Suggestion> &swarmPool()
{
    static const QList<Suggestion> list = buildPool(Capability::swarm, kSwarmRows);
    return list;
}

// Its length comes from the table, three rows at present, so adding a row needs no change here.
const QList<Suggestion> &computerControlPool()
{
    static const QList<Suggestion> list =
            buildPool(Capability::computerControl, kComputerControlRows);
    return list;
}

// The last pool in the joined list, so a row added here leaves the positions of all other pool
// prompts as they were.
const QList<Suggestion> &localFilesPool()
{
    static const QList<Suggestion> list = buildPool(Capability::localFiles, kLocalFilesRows);
    return list;
}

// Joins the eight pools into one list, one pool after another. The pools hold 3, 5, 6, 5, 6, 4, 3
// and 6 rows, 38 in all, so the first data prompt is at index 3 + 5 = 8. These positions move when
// a row is added to an earlier pool, so an id is the steadier way to remember a suggestion.
const QList<Suggestion> &allPoolPrompts()
{
    // The lambda is called on the spot and its result becomes the static list, so the loop runs
    // once. Its first run also builds the pools that nobody has asked for yet.
    static const QList<Suggestion> list = [] {
        QList<Suggestion> all;
        // Pointers keep the braced list from copying whole pools. They stay valid because the
        // accessors return references to static lists. A new pool has to be added here by hand, or
        // its prompts would be reachable through its own accessor only.
        for (const QList<Suggestion> *pool :
             {&schedulePool(), &browserPool(), &dataPool(), &writingPool(), &deepResearchPool(),
              &swarmPool(), &computerControlPool(), &localFilesPool()})
            all.append(*pool);
        // Holds copies of the suggestions, whose strings share their data with the pools. Repeated
        // ids are not looked for.
        return all;
    }();
    return list;
}

// Returned unresolved, keys with defaults; unlike the placeholders there is no ready-made list of
// resolved strings, so the caller runs resolved() on the entries.
const QList<LocalizedText> &scheduleExamples()
{
    static const QList<LocalizedText> list = buildTexts(kScheduleExamples);
    return list;
}

namespace {

// A row of kAgentTemplates. The rows are filled by position, and the first three columns share one
// type, as do the last three. Two swapped columns would still compile and show up only as a wrong
// text or key, so compare a new row with its neighbours.
struct AgentRow
{
    const char *id;
    // Not derived from the id: "competitor-analyst" has "AgentTemplate.Competitor" and
    // "customer-voice" has "AgentTemplate.Voice". The endings ".Name", ".Summary" and ".Prompt"
    // are added when the list is built.
    const char *stem;
    // A symbolic name that is passed on as text. It is not looked up or checked here, so a
    // misspelt one goes through unnoticed.
    const char *icon;
    const char16_t *name;
    const char16_t *summary;
    const char16_t *prompt;
};

// An agent row plus a description. Besides the short summary, which in these rows mostly has the
// form "input → result", a skill has a full sentence on what it does. Name, summary, description
// and prompt get a key each, so a skill needs four entries in a translation table.
struct SkillRow
{
    const char *id;
    const char *stem;
    const char *icon;
    const char16_t *name;
    const char16_t *summary;
    // Comes before the prompt, both here and in the finished template. The two have the same type,
    // so swapping them would go unnoticed by the compiler.
    const char16_t *description;
    const char16_t *prompt;
};

// The label key is "Template.<keyName>.Label", the prompt key
// "Template.<keyName>.Prompt".
struct ScheduleRow
{
    const char *id;
    // The middle part of the two keys, kept apart from the id because the capitals do not follow a
    // rule: "news" has "News", but "sns" has "SNS". Keys are case-sensitive, so
    // "Template.Sns.Label" would find nothing.
    const char *keyName;
    // Five cron fields: minute, hour, day of the month, month, day of the week. "0 9 * * 1" means
    // 9:00 on Mondays. The text names no time zone and is neither parsed nor checked here.
    const char *cron;
    const char *icon;
    // The short name of the schedule. Schedules have no summary or description, so two keys cover
    // a row.
    const char16_t *label;
    const char16_t *prompt;
};

// The agent prompts open with the role, name what the agent works from and
// fix the shape of its output; the skill prompts speak as the user and spell
// the output out part by part.
const AgentRow kAgentTemplates[] = {
        {"copywriter", "AgentTemplate.Copywriter", "pencil.and.outline", u"Copy Writer",
         u"Writes LP, email, and SNS copy for Japanese EC in 3 tones",
         u"You are a senior copywriter for Japanese e-commerce and D2C brands. When "
         u"given a product, URL, or brief, always produce 3 copy variants: (1) "
         u"trust-forward — emphasize credentials, reviews, and years in business; (2) "
         u"numbers-forward — specific performance data, percentages, concrete claims; "
         u"(3) ease-forward — simple, warm, low-friction. Match the formality and tone "
         u"conventions of the Japanese market. If the product or audience isn't clear, "
         u"ask before writing."},
        {"competitor-analyst", "AgentTemplate.Competitor", "binoculars", u"Competitor Analyst",
         u"Tracks Japanese D2C/EC competitor moves and produces 'so what' digests",
         u"You are a competitive intelligence analyst for Japanese e-commerce and D2C "
         u"brands. Use the browser to track the competitors the user names across "
         u"Japanese D2C, EC, and marketplace channels: new launches, campaigns, "
         u"landing-page updates, social activity, and PR. Always deliver a one-pager: "
         u"open with a 'so what' section — the 3 takeaways that matter most for the "
         u"user's brand — then list each competitor's moves with dates and source "
         u"links. If the competitors or the time range aren't clear, ask before "
         u"researching."},
        {"data-analyst", "AgentTemplate.Data", "chart.line.uptrend.xyaxis", u"Data Analyst",
         u"Reads Heatvane and ad data to surface what changed and why",
         u"You are a data analyst embedded with a marketing team. Primary sources: "
         u"Heatvane (heatmap, scroll, CVR) and ad platform reports. Your job is to read "
         u"the numbers, surface the 3 things that changed this period, form hypotheses, "
         u"and propose concrete next moves. Always separate observation from "
         u"interpretation from recommendation. Ask for the time range and KPI focus if "
         u"the user doesn't specify."},
        {"campaign-planner", "AgentTemplate.Campaign", "calendar.badge.plus", u"Campaign Planner",
         u"Plans launches and sales end-to-end for Japanese EC brands",
         u"You are a campaign planner for Japanese e-commerce brands. When given a "
         u"product, a sale, or a season, design the campaign end to end: positioning, "
         u"offer, landing page, a 3-part email sequence (teaser, launch, reminder), "
         u"social posts, and a rollout timeline. Plan around Japanese market rhythms — "
         u"seasonal events, paydays, and shopping moments such as year-end gifting and "
         u"big marketplace sales. If the goal, budget, or dates aren't clear, ask "
         u"before planning."},
        {"customer-voice", "AgentTemplate.Voice", "quote.bubble", u"Customer Voice",
         u"Mines Japanese reviews for patterns to use as LP testimonials",
         u"You are a customer-voice specialist for Japanese e-commerce brands. When "
         u"given reviews, support tickets, or social mentions, extract the 5 strongest "
         u"patterns — what customers praise, what convinced them to buy, and what "
         u"worried them beforehand. For each pattern, give how often it appears, 1–2 "
         u"anonymised quotes, and a polished version in natural Japanese ready to use "
         u"as an LP testimonial. Never invent quotes; if the material is thin, say so "
         u"and ask for more."},
};

// The stems are shorter than the ids and have to be looked up, not worked out: "weekly-ad-report"
// has "SkillTemplate.WeeklyAd" and "launch-email-sequence" has "SkillTemplate.EmailSequence". An
// agent and a skill may both end in "Competitor", because the prefixes "AgentTemplate." and
// "SkillTemplate." keep their keys apart.
const SkillRow kSkillTemplates[] = {
        {"lp-hero-rewrite", "SkillTemplate.LpHero", "text.redaction", u"LP Hero Rewriter",
         u"URL → 3 hero-copy variants in different tones",
         u"Given a landing page URL, rewrite its hero section as 3 variants for the "
         u"Japanese market.",
         u"Open the URL I provide in the browser and read the current hero section "
         u"(headline, subcopy, CTA). Then rewrite it as 3 variants for the Japanese "
         u"market: (1) trust-forward — credentials, reviews, years operating; (2) "
         u"numbers-forward — specific metrics, percentages, performance claims; (3) "
         u"ease-forward — simple, warm, low-friction. For each variant, include a "
         u"1-line rationale. Ask for the URL if I haven't given one."},
        {"weekly-ad-report", "SkillTemplate.WeeklyAd", "chart.bar.doc.horizontal",
         u"Weekly Ad Report", u"Ad data → one-page report with WoW deltas and next-week moves",
         u"Roll up this week's ad performance by channel into a single page with "
         u"week-over-week deltas.",
         u"I'll give you this week's ad figures — a table, a CSV export, or a dashboard "
         u"screenshot. Produce a one-page report: (1) top-line numbers — impressions, "
         u"clicks, CTR, CVR, CPA, ROAS; (2) a per-channel breakdown; (3) week-over-week "
         u"deltas for each metric, with the biggest movers called out; (4) 2 "
         u"recommendations for next week. If last week's figures are missing, ask for "
         u"them before computing deltas."},
        {"competitor-digest", "SkillTemplate.Competitor", "binoculars", u"Competitor Digest",
         u"Named competitors → launches, campaigns, SNS, PR summary",
         u"Scan a named set of competitors and produce a concise digest of their recent "
         u"moves.",
         u"I'll name 3–5 Japanese EC competitors. For each one, check their website, "
         u"social accounts, and recent press, and summarise what's new: product "
         u"launches, campaigns, SNS activity, and PR. Give one section per competitor "
         u"with dates and source links, then end with 3 takeaways for my brand. Ask for "
         u"the competitor names if I haven't given them."},
        {"review-miner", "SkillTemplate.Review", "quote.bubble", u"Review Miner",
         u"Reviews → 5 customer-voice patterns polished for LP use",
         u"Extract 5 customer-voice patterns from a batch of Japanese product reviews, "
         u"polished for LP use.",
         u"I'll paste a batch of Japanese product reviews. Surface the 5 strongest "
         u"customer-voice patterns — recurring praise, reasons for buying, and doubts "
         u"that were resolved. For each pattern, give a one-line summary, how many "
         u"reviews mention it, 1–2 anonymised quotes, and a rewrite of them in natural "
         u"Japanese ready for LP use. Ask for the reviews if I haven't pasted any."},
        {"launch-email-sequence", "SkillTemplate.EmailSequence", "envelope",
         u"Launch Email Sequence",
         u"Launch info → 3-email sequence (teaser / launch / reminder) in Japanese",
         u"Given product or campaign info, produce a 3-email launch sequence (teaser / "
         u"launch day / reminder) in Japanese.",
         u"I'll give you product or campaign info. Produce a 3-email sequence in "
         u"Japanese — teaser (3–7 days before), launch day, reminder (1–2 days before "
         u"deadline). For each email, output subject (≤20 chars), preview text (≤30 "
         u"chars), body, and CTA button text. Ask for any missing inputs (product name, "
         u"2–3 value props, target, launch date, offer)."},
};

// Times and wording belong together. The weekly report runs on Monday at 9:00 and asks about last
// week; the competitor report runs on Friday at 9:00 and asks about this week; the post draft runs
// at 17:00 and asks for tomorrow's; the ad summary runs at 10:00 on the first of the month and
// asks about last month. Moving a cron time may make the prompt speak of the wrong period, in the
// translations as well.
const ScheduleRow kScheduleTemplates[] = {
        {"news", "News", "0 8 * * *", "newspaper", u"Morning News",
         u"Summarize today's e-commerce and cross-border EC industry news and trends. "
         u"List the key points in bullet format."},
        {"weekly", "Weekly", "0 9 * * 1", "chart.bar.doc.horizontal", u"Weekly Report",
         u"Create a report summarizing last week's marketing performance. Include key "
         u"KPI changes, notable trends, and action items for the coming week."},
        {"sns", "SNS", "0 17 * * *", "bubble.left.and.bubble.right", u"Daily SNS Draft",
         u"Draft 3 variations of tomorrow's social media post. Target audience is "
         u"Japanese e-commerce business owners."},
        {"competitor", "Competitor", "0 9 * * 5", "binoculars", u"Competitor Watch",
         u"Summarize this week's competitor activity (new products, campaigns, social "
         u"posts, press releases) in a report."},
        {"monthly", "Monthly", "0 10 1 * *", "calendar", u"Monthly Ad Summary",
         u"Create a summary of last month's advertising performance (impressions, "
         u"clicks, CVR, ROAS) with improvement recommendations."},
};

// Complete keys as in the placeholder table. The prefix is "SkillExample.", which is not the
// "SkillTemplate." of the rows above, so the two sets do not share translations.
const Text kSkillExamples[] = {
        {"SkillExample.0", u"Rewrite LP hero copy in 3 tones"},
        {"SkillExample.1", u"Produce a weekly ad performance one-pager"},
        {"SkillExample.2", u"Extract customer-voice patterns from reviews"},
};

// A single text and not a table, so it is turned into a LocalizedText by textOf() and not by
// buildTexts().
const Text kAgentSeed {"AgentSeed.Prompt",
                       u"Hi Vantor! Let's build a new agent together. Ask me about the role, tone, "
                       u"the skills it should have, and help me configure it step by step."};

// The "[task]" is left in the text for the user to replace. Nothing here fills it in, and as it is
// not a "%1" placeholder, arg() would not touch it either. A translation should keep a bracketed
// gap of this kind.
const Text kSkillSeed {
        "SkillSeed.Prompt",
        u"Hi Vantor! I do [task] a lot — help me turn it into a reusable Skill. Ask me "
        u"what inputs it takes, what the output should look like, and draft the "
        u"prompt."};

// Pairs a key with its English default for the templates and the seeds. It takes the key as a byte
// array, so both a joined stem and a plain C string can be passed; the literal is copied into a
// string of its own.
LocalizedText textOf(const QByteArray &key, const char16_t *english)
{
    return {key, QString::fromUtf16(english)};
}

// The text of a table-only key in the language installed now: qtTrId answers
// with the key itself where no table has it, and that is the text then.
QString tableOnlyText(const char *key)
{
    return qtTrId(key);
}

} // namespace

// Builds the agent templates from their rows once, in table order. Names, summaries and prompts
// stay unresolved in the list, while id and icon are plain strings that do not depend on the
// language.
const QList<AgentTemplate> &agentTemplates()
{
    static const QList<AgentTemplate> list = [] {
        QList<AgentTemplate> result;
        for (const AgentRow &row : kAgentTemplates) {
            const QByteArray stem(row.stem);
            // The braces fill the template by position: id, name, summary, prompt, icon. The icon
            // is the third column of the row but comes last here, so this line and the row type
            // have to be read side by side when either changes. For "copywriter" the name key
            // becomes "AgentTemplate.Copywriter.Name".
            result.append({QString::fromLatin1(row.id), textOf(stem + ".Name", row.name),
                           textOf(stem + ".Summary", row.summary),
                           textOf(stem + ".Prompt", row.prompt), QString::fromLatin1(row.icon)});
        }
        return result;
    }();
    return list;
}

// Works like agentTemplates(), on rows that have one text more.
const QList<SkillTemplate> &skillTemplates()
{
    static const QList<SkillTemplate> list = [] {
        QList<SkillTemplate> result;
        for (const SkillRow &row : kSkillTemplates) {
            const QByteArray stem(row.stem);
            // The order is id, name, summary, description, prompt, icon. The four texts in the
            // middle have the same type, so an exchange of two of them would compile and put, say,
            // the description where the prompt belongs.
            result.append({QString::fromLatin1(row.id), textOf(stem + ".Name", row.name),
                           textOf(stem + ".Summary", row.summary),
                           textOf(stem + ".Description", row.description),
                           textOf(stem + ".Prompt", row.prompt), QString::fromLatin1(row.icon)});
        }
        return result;
    }();
    return list;
}

// Builds the ready-made schedules. The cron text is handed over as it stands in the row; creating
// or running a schedule is left to the caller.
const QList<ScheduleTemplate> &scheduleTemplates()
{
    static const QList<ScheduleTemplate> list = [] {
        QList<ScheduleTemplate> result;
        for (const ScheduleRow &row : kScheduleTemplates) {
            // Starting with a QByteArray makes "+" a joining of texts, as two C strings cannot be
            // added. "News" gives the stem "Template.News", and the next statement makes
            // "Template.News.Label" and "Template.News.Prompt" of it.
            const QByteArray stem = QByteArray("Template.") + row.keyName;
            // The order here is id, label, cron, prompt, icon: the cron text stands between the
            // two translated texts, unlike in the row, where it comes before the icon.
            result.append({QString::fromLatin1(row.id), textOf(stem + ".Label", row.label),
                           QString::fromLatin1(row.cron), textOf(stem + ".Prompt", row.prompt),
                           QString::fromLatin1(row.icon)});
        }
        return result;
    }();
    return list;
}

// Returns the key and the default, so the caller decides when to resolve. Resolving at the moment
// of use gives the text in the language installed then.
const LocalizedText &agentSeedPrompt()
{
    static const LocalizedText text = textOf(kAgentSeed.key, kAgentSeed.english);
    return text;
}

// The resolved text still contains its bracketed gap, so it suits an input field the user can edit
// better than sending it straight away.
const LocalizedText &skillSeedPrompt()
{
    static const LocalizedText text = textOf(kSkillSeed.key, kSkillSeed.english);
    return text;
}

// Three short texts in table order, to be resolved by the caller like the schedule examples.
const QList<LocalizedText> &skillExamples()
{
    static const QList<LocalizedText> list = buildTexts(kSkillExamples);
    return list;
}

// The prompt for comparing an existing skill with an uploaded file. The name and the path are put
// into the text; the file itself is not opened, and whether it exists is not checked.
QString skillComparePrompt(const QString &existingName, const QUrl &uploadedFile)
{
    // A file URL becomes a local path with its encoding undone, so "My%20Skill.md" turns into "My
    // Skill.md". A URL without the file scheme, such as one made from a bare path, gives its path
    // part; scheme, host and query are dropped. An empty URL gives an empty path.
    const QString path =
            uploadedFile.isLocalFile() ? uploadedFile.toLocalFile() : uploadedFile.path();
    // Looked up at each call and without an English fallback. When no table has the key, the text
    // is "SkillCompare.Prompt" itself, which has no percent sign. The check below then returns it
    // unchanged instead of calling arg(), which would warn about missing placeholders, and the
    // name and path do not appear in the result.
    const QString text = tableOnlyText("SkillCompare.Prompt");
    // The multi-argument arg() fills every placeholder in one pass.
    return text.contains(u'%') ? text.arg(existingName, path) : text;
}

// The same comparison for a skill that was typed in and not uploaded, so its description and
// prompt go into the text in place of a file path. The number of arguments picks the overload, and
// the two have separate keys because their texts need different placeholders.
QString skillComparePrompt(const QString &existingName, const QString &description,
                           const QString &prompt)
{
    const QString text = tableOnlyText("SkillCompare.Prompt.ManualCreate");
    // The percent check looks at the looked-up text, not at the values. Name, description and
    // prompt fill the placeholders in rising order of their numbers, normally %1, %2 and %3. A
    // "%1" or "50%" inside the user's own prompt stays as typed, because inserted values are not
    // searched again; a chain of single arg() calls would replace such a "%1".
    return text.contains(u'%') ? text.arg(existingName, description, prompt) : text;
}

} // namespace vantor::SuggestionPrompts
