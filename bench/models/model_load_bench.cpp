// Reading .x models and turning their meshes into drawable ones, on the skinned tube of
// N triangles, in both file forms.

#include "platform/mesh/mesh_loader.h"
#include "platform/xfile/file.h"
#include "tools/xfile-maker/sample_models.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the sample tube with the requested triangle count and writes it in the given form;
// state.range(0) arrives as int64_t and is narrowed to uint32_t here.
std::vector<uint8_t> tube_file(int64_t triangles, xmaker::Form form)
{
    return xmaker::write_file(*xmaker::make_model("tube", static_cast<uint32_t>(triangles)), form);
}

// Depth-first search for the first mesh object: returns the node itself when it is empty or
// already a mesh, otherwise tries each child in order, and returns an empty Data when no
// descendant is a mesh.
plat::xfile::Data find_mesh(plat::xfile::Data d)
{
    if (!d || d.type_id() == plat::xfile::ids::mesh)
        return d;
    for (size_t i = 0; i < d.child_count(); ++i)
        if (auto found = find_mesh(d.child(i)))
            return found;
    return {};
}

// The file bytes are made once before the loop, so each iteration times only File::read against
// the standard templates.
void read_file(benchmark::State& state, xmaker::Form form)
{
    const auto bytes = tube_file(state.range(0), form);
    std::string error;
    for (auto _ : state) {
        auto file = plat::xfile::File::read(bytes, plat::xfile::Templates::standard(), error);
        // A failed parse ends the run with the parser's message instead of timing the error path.
        if (!file) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(file);
    }
    // Reports file bytes per second, so the text and binary forms of the same model can be
    // compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadText(benchmark::State& state) { read_file(state, xmaker::Form::Text); }
void BM_ReadBinary(benchmark::State& state) { read_file(state, xmaker::Form::Binary); }

void BM_LoadSkinMesh(benchmark::State& state)
{
    const auto bytes = tube_file(state.range(0), xmaker::Form::Binary);
    std::string error;
    auto file = plat::xfile::File::read(bytes, plat::xfile::Templates::standard(), error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Parsing and the mesh search happen once; each iteration times only load_skin_mesh into a
    // fresh LoadedMesh.
    const auto mesh = find_mesh(file->top(0));
    for (auto _ : state) {
        plat::mesh::LoadedMesh loaded;
        benchmark::DoNotOptimize(plat::mesh::load_skin_mesh(mesh, plat::mesh::mesh_systemmem, loaded, error));
    }
}

// What a skinned mesh costs at load: conversion into bone combinations, then the attribute sort
// and vertex-cache order.
void BM_ConvertAndOptimize(benchmark::State& state)
{
    const auto bytes = tube_file(state.range(0), xmaker::Form::Binary);
    std::string error;
    auto file = plat::xfile::File::read(bytes, plat::xfile::Templates::standard(), error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The load runs once before the loop and its result is not checked; each iteration starts from
    // a fresh BlendedMesh, so conversion, the optimize pass and the normal computation are all
    // timed from the same loaded mesh.
    plat::mesh::LoadedMesh loaded;
    plat::mesh::load_skin_mesh(find_mesh(file->top(0)), plat::mesh::mesh_systemmem, loaded, error);
    for (auto _ : state) {
        plat::mesh::BlendedMesh blended;
        loaded.skin.convert_to_indexed_blended_mesh(
            loaded.mesh, plat::mesh::mesh_systemmem | plat::mesh::optimize_vertexcache, 32, blended, error);
        blended.mesh.optimize(plat::mesh::optimize_attrsort | plat::mesh::optimize_vertexcache);
        plat::mesh::compute_normals(blended.mesh);
        benchmark::DoNotOptimize(blended);
    }
}

} // namespace

// Each benchmark runs at 1024 and 16384 triangles, the value read back through state.range(0).
BENCHMARK(BM_ReadText)->Arg(1024)->Arg(16384);
BENCHMARK(BM_ReadBinary)->Arg(1024)->Arg(16384);
BENCHMARK(BM_LoadSkinMesh)->Arg(1024)->Arg(16384);
BENCHMARK(BM_ConvertAndOptimize)->Arg(1024)->Arg(16384);
