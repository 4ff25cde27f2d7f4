#pragma once

struct AVIOContext;

// libavformat output into a file the caller opened itself (created
// exclusively, not through a link), so the muxer never opens a path of its
// own. Writes and seeks go straight to the descriptor.
namespace tarnwick::DescriptorOutput {

// A writable, seekable context over `*descriptor`, which must outlive it;
// null when memory runs out.
AVIOContext* open(int* descriptor);
// Frees the context and its buffer; the descriptor stays open.
void close(AVIOContext** io);

} // namespace tarnwick::DescriptorOutput
