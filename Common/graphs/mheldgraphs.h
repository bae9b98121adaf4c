#pragma once
// The printable graph (kind 608) and the number line (kind 708) as maths objects a container holds.
// Registered from graphs/mheldgraphs.cpp as the objects layer registers its kinds.
#include <memory>

class MGraph;
class MHeldMaths;
class MLineGraph;
class MMathObject;

std::unique_ptr<MHeldMaths> holdMaths(const MGraph& graph);
std::unique_ptr<MHeldMaths> holdMaths(const MLineGraph& line);
// The held graph or number line; null for an object of another kind.
MGraph* heldGraph(const MMathObject& object);
MLineGraph* heldLineGraph(const MMathObject& object);
