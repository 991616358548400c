// brevlin-review's judge on a real list: the first 100,000 records of
// WordNet, their terms asked, 10,000 answers typed as learners type them
// (right, a slip, another record's term, a meaning of a definition, wrong),
// each judged in the list, the check against every other record's answer
// included. The median and the 99th percentile of one judgement are counters;
// beside it, Brevlin's own rule on the same answers, and the index made once
// a session beside loading the list. And the worst an answer can be: a
// definition of a megabyte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "judging.h"
#include "list_file.h"
#include "question_exchange.h"

namespace {

constexpr size_t kRecords = 100000;
constexpr size_t kJudgements = 10000;
const std::string kWordNet = "/work/shared/data/wordnet.txt";
const std::string kList = "/tmp/brevlin-bench-judging-list.txt";

// The list's first records, in a file of their own.
bool madeList() {
    static const bool made = [] {
        std::ifstream in(kWordNet, std::ios::binary);
        std::ofstream out(kList, std::ios::binary);
        std::string line;
        for (size_t r = 0; r < kRecords && std::getline(in, line); ++r) out << (r ? "\n" : "") << line;
        return static_cast<bool>(in);
    }();
    return made;
}

struct Typed {
    size_t record;
    std::string text;
};

// Answers to records spread over the list, as learners type them.
std::vector<Typed> typedAnswers(const Vocabulary& list) {
    std::vector<Typed> answers;
    for (size_t i = 0; i < kJudgements; ++i) {
        const size_t record = (i * 7919) % list.size();
        std::string text(list.term(record));
        switch (i % 5) {
        case 0: break;  // right
        case 1: text.insert(text.size() / 2, "x"); break;  // a slip
        case 2: text = std::string(list.term((record + 1) % list.size())); break;  // another record's
        case 3: text = std::string(list.definition(record).substr(0, list.definition(record).find(';'))); break;
        case 4: text = "something else entirely"; break;
        }
        answers.push_back({record, text});
    }
    return answers;
}

void BM_JudgeInAListOf100000(benchmark::State& state) {
    if (!madeList()) return state.SkipWithError((kWordNet + " is missing").c_str());
    const auto list = loadVocabulary(kList);
    const AnswerIndex index = answerIndexOf(*list, QuestionKind::AskTerm);
    const std::vector<Typed> answers = typedAnswers(*list);
    std::vector<double> times(answers.size());
    for (auto _ : state) {
        for (size_t i = 0; i < answers.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(judgeInList(answers[i].text, *list, index, answers[i].record));
            times[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * answers.size()));
}
BENCHMARK(BM_JudgeInAListOf100000)->Unit(benchmark::kMillisecond);

void BM_JudgeBaselineBrevlinsRule(benchmark::State& state) {
    if (!madeList()) return state.SkipWithError((kWordNet + " is missing").c_str());
    const auto list = loadVocabulary(kList);
    const std::vector<Typed> answers = typedAnswers(*list);
    for (auto _ : state)
        for (const Typed& typed : answers) benchmark::DoNotOptimize(answerIsRight(typed.text, list->term(typed.record)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * answers.size()));
}
BENCHMARK(BM_JudgeBaselineBrevlinsRule)->Unit(benchmark::kMillisecond);

// Made at a session's first answer that is not right: of the terms (0),
// of the definitions (1), whose meanings are many more.
void BM_JudgeIndexOfTheList(benchmark::State& state) {
    if (!madeList()) return state.SkipWithError((kWordNet + " is missing").c_str());
    const auto list = loadVocabulary(kList);
    const QuestionKind asked = state.range(0) ? QuestionKind::AskDefinition : QuestionKind::AskTerm;
    for (auto _ : state) benchmark::DoNotOptimize(answerIndexOf(*list, asked).meanings.size());
}
BENCHMARK(BM_JudgeIndexOfTheList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JudgeIndexBaselineListLoad(benchmark::State& state) {
    if (!madeList()) return state.SkipWithError((kWordNet + " is missing").c_str());
    for (auto _ : state) benchmark::DoNotOptimize(loadVocabulary(kList)->size());
}
BENCHMARK(BM_JudgeIndexBaselineListLoad)->Unit(benchmark::kMillisecond);

// A definition of a megabyte, of meanings separated by commas, answered wrong.
void BM_JudgeAMegabyteAnswer(benchmark::State& state) {
    std::string right;
    while (right.size() < (1 << 20)) right += "meaning " + std::to_string(right.size()) + ", ";
    for (auto _ : state) benchmark::DoNotOptimize(judgeAnswer("something else entirely", right));
}
BENCHMARK(BM_JudgeAMegabyteAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
