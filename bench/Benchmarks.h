#pragma once
// The benchmarks' names (the budgets look them up), how every benchmark is run, and the
// registration of each group.
#include <benchmark/benchmark.h>

#include <cstddef>

namespace bench {

inline constexpr const char* kFrameTenSlots = "frame/ten_default_slots";
inline constexpr const char* kBareEvalTenSlots = "eval/ten_default_slots_bare";
inline constexpr const char* kFrameSlotChain = "frame/chain_f9_to_f0";
inline constexpr const char* kStartup = "startup/app_and_first_frame";

// The evaluator library refuses texts of 20,000 characters or more, so the longest text that
// can be parsed and drawn has 19,999; one character more is refused at every frame.
inline constexpr std::size_t kLongestAcceptedText = 19999;
inline constexpr const char* kTraceOrdinary = "trace/slot_x";
inline constexpr const char* kTraceLong = "trace/slot_19999_chars";
inline constexpr const char* kTraceRefused = "trace/slot_20000_chars_refused";
inline constexpr const char* kFrameOrdinary = "frame/slot_x";
inline constexpr const char* kFrameLong = "frame/slot_19999_chars";
inline constexpr const char* kFrameRefused = "frame/slot_20000_chars_refused";

// Long texts that no folding shortens (the 19,999-character sum above becomes one product): the
// deepest nest of sines that fits, a tower of powers, and ten slots each holding the nest.
inline constexpr int kNestedSineDepth = 3999;
// Each times whole frames, and the bare evaluation of the same texts at the same 500 abscissas
// alongside, reported in the counter below (microseconds per frame).
inline constexpr const char* kLongNestedSines = "long_text/sin_nested_3999_deep";
inline constexpr const char* kLongPowerTower = "long_text/power_tower_19999_chars";
inline constexpr const char* kLongTenNests = "long_text/ten_slots_sin_nested";
inline constexpr const char* kBareEvaluationCounter = "bare_eval_us";
// Ten slots of a text whose values cost milliseconds, traced against the real budget of
// processor time: frames timed while the trace is under way, the longest in the counter below.
inline constexpr const char* kLongCostlyBudgeted = "long_text/ten_slots_costly_remainders_budgeted";
inline constexpr const char* kLongestFrameCounter = "longest_frame_us";

inline constexpr const char* kGridDefault = "grid/default_view";
inline constexpr const char* kGridScale = "grid/scale_1e12";
inline constexpr const char* kGridOffset = "grid/offset_1e9";
inline constexpr const char* kGridScaleOffset = "grid/scale_1e12_offset_1e9";
inline constexpr const char* kGridZoomedOut = "grid/after_300_zoom_out_frames";
inline constexpr const char* kGridDensest = "grid/densest_ordinary_view";

// A frame drawn by OpenGL with ten slots while the view moves, and the minimal window's frame
// drawn right after it in the same window, in the counter below (microseconds per frame).
inline constexpr const char* kRenderedFrame = "render/gl_frame_ten_slots_uncapped";
inline constexpr const char* kMinimalFrameCounter = "minimal_frame_us";

// Every benchmark reports in microseconds and, besides the usual statistics of its repetitions,
// their fastest: the machine is shared, and noise only ever adds.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b);

void RegisterFrameBenchmarks();
void RegisterLongTextBenchmarks();
void RegisterGridBenchmarks();
void RegisterRenderBenchmarks();

}  // namespace bench
