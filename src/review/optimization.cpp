#include "optimization.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The fit's batches in one order every time, so that a fit can be repeated.
constexpr std::uint64_t kFitSeed = 1;

std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

std::string countOf(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string parametersLine(const Parameters& w) {
    std::string line;
    for (size_t i = 0; i < w.size(); ++i) line += (i ? ", " : "") + formatted("%.4f", w[i]);
    return line;
}

}  // namespace

std::vector<RatingHistory> ratingHistories(const std::vector<LoggedAnswer>& answers, std::vector<std::int64_t>* cards) {
    std::vector<RatingHistory> histories;
    for (size_t i = 0; i < answers.size();) {
        const std::int64_t card = answers[i].card;
        const bool begunNew = answers[i].stateBefore == CardState::New;
        RatingHistory history;
        for (; i < answers.size() && answers[i].card == card; ++i)
            if (answers[i].rating >= Rating::Again && answers[i].rating <= Rating::Easy)
                history.push_back({answers[i].rating, answers[i].day});
        if (!begunNew || history.empty()) continue;
        histories.push_back(std::move(history));
        if (cards) cards->push_back(card);
    }
    return histories;
}

ParameterChoice chooseParameters(const std::vector<RatingHistory>& log, const Parameters& inUse) {
    ParameterChoice choice;
    choice.fitted = fittedParameters(log, kFitSeed);
    choice.inUse = fitness(inUse, log);
    choice.fit = fitness(choice.fitted.w, log);
    choice.kept = choice.fitted.reach != FitReach::Nothing && choice.fit.logLoss < choice.inUse.logLoss;
    return choice;
}

std::string fitReport(const ParameterChoice& choice, size_t reviews) {
    const std::string counted = countOf(reviews, "review", "reviews");
    switch (choice.fitted.reach) {
    case FitReach::Nothing:
        return counted + ": too few to fit, which needs " + std::to_string(kLeastItemsForInitialStabilities) +
               " reviews each a day or more after the card's review before; the parameters in use stay.\n";
    case FitReach::InitialStabilities: break;
    case FitReach::All: break;
    }
    std::string report = choice.fitted.reach == FitReach::All
                             ? counted + ": FSRS-6 fitted to them.\n"
                             : counted + ": enough for the first four parameters only.\n";
    report += "                     log loss  RMSE (bins)\n";
    report += formatted("  parameters in use  %8.4f  %10.2f%%\n", choice.inUse.logLoss, 100 * choice.inUse.rmse);
    report += formatted("  fitted             %8.4f  %10.2f%%\n", choice.fit.logLoss, 100 * choice.fit.rmse);
    report += choice.kept ? "The fitted parameters predict your recall better: they are kept and used from now on.\n"
                          : "The fitted parameters predict your recall no better: they are kept aside, unused.\n";
    report += "Fitted: " + parametersLine(choice.fitted.w) + "\n";
    return report;
}

std::string adviceReport(const std::vector<RetentionOutcome>& outcomes, const Simulation& simulation) {
    std::string report = "A year simulated with " + countOf(simulation.cards, "card", "cards") + ", " +
                         std::to_string(simulation.newPerDay) + " new a day:\n";
    report += "  retention  reviews a day  remembered  reviews per card remembered\n";
    const size_t cheapest = cheapestOutcome(outcomes);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const RetentionOutcome& o = outcomes[i];
        report += formatted("  %9.2f  %13.1f  %9.1f%%  %27.2f", o.retention, o.reviewsPerDay, 100 * o.rememberedShare,
                            o.reviewsPerRemembered) +
                  (i == cheapest ? "  *\n" : "\n");
    }
    report += "* costs the fewest reviews per card remembered; --retention chooses the retention.\n";
    return report;
}

bool optimizeParameters(ReviewStore& store, const OptimizeRequest& request, std::ostream& out, StoreFailure& failure) {
    const std::vector<LoggedAnswer> log = answersByCard(store, failure);
    if (failure.problem != StoreProblem::None) return false;
    std::vector<LoggedAnswer> fitted;
    for (const LoggedAnswer& answer : log)
        if (!request.cards || request.cards->count(answer.card)) fitted.push_back(answer);
    const std::vector<RatingHistory> histories = ratingHistories(fitted);
    size_t reviews = 0;
    for (const RatingHistory& history : histories) reviews += history.size();
    const ParameterChoice choice = chooseParameters(histories, request.scheduler.w);
    out << fitReport(choice, reviews);
    if (choice.fitted.reach != FitReach::Nothing) {
        const FittedRecord record{request.now, static_cast<std::int64_t>(reviews), choice.fitted.w, choice.fit.logLoss,
                                  choice.fit.rmse, choice.inUse.logLoss, choice.inUse.rmse, choice.kept};
        if (!keepFit(store, record, failure)) return false;
        SchedulerSettings fittedSettings = request.scheduler;
        fittedSettings.w = choice.fitted.w;
        if (choice.kept && !replayedForParameters(store, fittedSettings, false, failure)) return false;
    }
    if (histories.empty()) return true;
    Simulation simulation;
    simulation.w = choice.kept ? choice.fitted.w : request.scheduler.w;
    simulation.cards = histories.size();
    simulation.newPerDay = std::max(request.newPerDay, 1);
    simulation.shares = ratingSharesOf(histories);
    out << adviceReport(retentionOutcomes(simulation), simulation);
    return true;
}
