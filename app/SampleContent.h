#pragma once

class CBranchPane;

// Gives the view its working font and default colour and fills it with the
// sample outline of three invented writers: for each a name, then quotations,
// a fact, works and life dates. Nodes are inserted without repainting.
void LoadSampleContent(CBranchPane& tree);
