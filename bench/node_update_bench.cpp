// Per-frame update cost of the scene graph: 10,000 nodes three levels deep, each with a running
// move action, against a plain loop doing the same transform arithmetic (the floor), and one
// update of all the nodes as a multiple of F (BenchSupport.h), measured before and after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/action/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// Counts the moving leaves only; the 110 branch nodes above them are updated too, but their cost
// is shared out over this number.
constexpr int kNodes = 10000;
constexpr float kDt = 1.0f / 60;

// 10 branches of 10 branches of 100 leaves: 10 + 100 + 10,000 nodes; the leaves move.
void buildScene() {
    using namespace engine;
    Director& director = Director::shared();
    // The director is shared and the library may call a benchmark function several times while it
    // settles the iteration count, so each call starts from a reset one.
    director.reset();
    director.setFrameSize({768, 1024});
    director.setDesignResolutionSize({768, 1024}, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    for (int i = 0; i < 10; ++i) {
        Node* a = Node::create();
        scene->addChild(a);
        for (int j = 0; j < 10; ++j) {
            Node* b = Node::create();
            a->addChild(b);
            // 10,000 / 100 gives 100 leaves a branch. Keep kNodes a multiple of 100: the division
            // truncates, while the counters still divide by kNodes itself.
            for (int k = 0; k < kNodes / 100; ++k) {
                Node* leaf = Node::create();
                b->addChild(leaf);
                // Long enough never to finish while measured.
                leaf->runAction(MoveBy::create(1e6f, {1000, 500}));
            }
        }
    }
    director.runWithScene(scene);
    // The first step is taken here, so whatever only a first frame does stays out of the timed
    // loop.
    director.step(kDt);
}

void BM_SceneUpdate(benchmark::State& state) {
    engine::Log::setEcho(false);
    buildScene();
    for (auto _ : state) engine::Director::shared().step(kDt);
    // The rate is nodes times iterations over time, and kInvert turns it into seconds per node
    // despite the name: 0.5 ms an iteration gives 5e-8, which RatioReporter scales to 50 ns.
    state.counters["ns_per_node"] =
        benchmark::Counter(double(kNodes), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
    engine::Director::shared().reset();
}

// The floor: what a move step costs with no engine around it.
void BM_PlainLoop(benchmark::State& state) {
    struct Plain {
        float startX, startY, dx, dy, x, y;
        double elapsed;
        float a, b, c, d, tx, ty;
        bool dirty;
    };
    std::vector<Plain> nodes(kNodes, Plain{0, 0, 1000, 500, 0, 0, 0, 1, 0, 0, 1, 0, 0, true});
    for (auto _ : state) {
        for (Plain& n : nodes) {
            n.elapsed += kDt;
            // 1e6 matches the duration of the leaves' MoveBy, so t is the fraction of the move
            // done.
            float t = static_cast<float>(n.elapsed / 1e6);
            n.x = n.startX + n.dx * t;
            n.y = n.startY + n.dy * t;
            n.tx = n.x;
            n.ty = n.y;
            n.dirty = true;
        }
        // Together with the clobber below, this makes the stores count as observed; otherwise the
        // compiler could drop the loop's work.
        benchmark::DoNotOptimize(nodes.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_node"] =
        benchmark::Counter(double(kNodes), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

BENCHMARK(BM_SceneUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// Keeps both figures for the ratios printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("ns_per_node");
            if (it == run.counters.end()) continue;
            double ns = it->second.value * 1e9;
            if (run.benchmark_name().find("Scene") != std::string::npos)
                scene_ = ns;
            else
                plain_ = ns;
        }
    }
    void printRatios(double floorMs) const {
        if (scene_ <= 0 || plain_ <= 0) return;
        std::printf(
            "scene update %.2f ns/node, plain loop %.2f ns/node, ratio %.2fx (goal: within 2x); "
            "one update of the %d nodes %.3f F\n",
            scene_, plain_, scene_ / plain_, kNodes, scene_ * kNodes / 1e6 / floorMs);
    }

private:
    double scene_ = 0, plain_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    bench::Floor floor;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(floor.bracket());
    std::printf("%s\n", floor.describe().c_str());
    benchmark::Shutdown();
    return 0;
}
