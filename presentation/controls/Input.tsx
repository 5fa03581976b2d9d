import { styled } from './styled';

/** A one-line field; kind, value, limits and handlers come from the screen unchanged. */
export const Input = styled('input', 'input focus-ring');
